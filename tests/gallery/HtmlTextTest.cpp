/*
 * Checks the three ways text is made fit for a page: markup escaping, byte repair and JSON string
 * literals. Each test compares exact output bytes.
 */
#include <gtest/gtest.h>

#include "gallery/HtmlText.h"

namespace {

TEST(HtmlText, EscapesMarkupAndQuotes) {
    EXPECT_EQ(HtmlText::escape("<script>alert(\"x\")</script> & 'y'"),
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;y&#39;");
}

TEST(HtmlText, RepairsWhatAPageCannotHold) {
    // U+FFFD in UTF-8. One stands in for each bad byte, not each bad sequence, so the three-byte
    // surrogate gives three.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},                  // UTF-8 kept
        {"caf\xE9", "caf" + fffd},                        // Latin-1 byte
        {"\xC0\xAF", fffd + fffd},                        // overlong "/"
        {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
        {"\xF0\x9F\x8E\xA8", "\xF0\x9F\x8E\xA8"},         // four bytes kept
        {"\xE2\x82", fffd + fffd},                        // cut short
        {"a\x01" "b\tc\n", "a" + fffd + "b\tc\n"},        // control characters
    };
    for (const Case& k : cases) EXPECT_EQ(HtmlText::clean(k.in), k.out) << k.in;
}

TEST(HtmlText, JsonStringsCannotEndAScriptElement) {
    // Escaping the less-than sign alone breaks up the closing tag, so the greater-than sign stays
    // as it is.
    EXPECT_EQ(HtmlText::json("a\"b\\c\n</script>\x01"), "a\\\"b\\\\c\\n\\u003c/script>\xEF\xBF\xBD");
}

}  // namespace
