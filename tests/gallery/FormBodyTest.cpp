/*
 * Holds FormBody::parse to the encoding that UploadForm::fill produces and to the limits it sets
 * on a request body. One test sends a filled form straight through the parser; the others hand it
 * literal bodies. Bodies that must be refused also have to leave an error text behind.
 */
#include <gtest/gtest.h>

#include "gallery/FormBody.h"
#include "settings/ProductInfo.h"
#include "ui/FormData.h"
#include "ui/UploadForm.h"

namespace {

// The module's own form encoding, read back: every byte a script may hold
// survives (FormData keeps the low 7 bits, as the module sends them).
TEST(FormBody, ReadsBackTheModulesUploadForm) {
    std::string script = "passport {\r\n  title \"A & B <i>\"\r\n}\r\n";
    // Starts at 1 because the script is handed over as a C string, which a NUL would end.
    for (int c = 1; c < 128; ++c) script += char(c);
    FormData form(UploadForm::kCapacity);
    const CalendarTime now = {2027, 1, 3, 10, 20, 30};
    ASSERT_TRUE(UploadForm::fill(form, ProductInfo::instance(), now, script.c_str()));
    Contribution c;
    std::string error;
    ASSERT_TRUE(FormBody::parse(std::string(form.text(), form.length()), c, error)) << error;
    EXPECT_EQ(c.script, script);
    // The 1 and 3 of `now` come out as 03-01, so the third value leads and the second follows it.
    EXPECT_EQ(c.postdate, "03-01-2027 10:20:30");
    EXPECT_EQ(c.cid, ProductInfo::instance().ProductId);
    EXPECT_FALSE(c.version.empty());
}

TEST(FormBody, WebFormsPlusIsASpace) {
    Contribution c;
    std::string error;
    // If escapes were undone before pluses, %2B would also end up as a space and the result would
    // be "a b c".
    ASSERT_TRUE(FormBody::parse("script=a+b%2Bc&cid=web", c, error)) << error;
    EXPECT_EQ(c.script, "a b+c");
    EXPECT_EQ(c.cid, "web");
}

// The raw NUL body is given its length, 10, since a plain literal would be cut to "script=a" and
// the NUL would not reach the parser.
TEST(FormBody, RefusesWhatIsNotSuchAForm) {
    const std::string longCid(FormBody::kShortField + 1, 'x');
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"empty", ""},
        {"no script", "cid=x&version=1.0.0.0&"},
        {"empty script", "script=&"},
        {"no equals", "script"},
        {"twice", "script=a&script=b&"},
        {"unknown field", "script=a&user=root&"},
        {"bad escape", "script=a%zz"},
        {"cut escape", "script=a%4"},
        {"escaped NUL", "script=a%00b"},
        {"raw NUL", std::string("script=a\0b", 10)},
        {"raw 8-bit", "script=caf\xC3\xA9"},
        {"raw space", "script=a b"},
        {"raw line feed", "script=a\nb"},
        {"long cid", "script=a&cid=" + longCid},
        {"over capacity", "script=" + std::string(FormBody::kCapacity, 'a')},
    };
    for (const Case& k : cases) {
        Contribution c;
        std::string error;
        EXPECT_FALSE(FormBody::parse(k.body, c, error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
    }
}

TEST(FormBody, TakesTheWholeCapacity) {
    const std::string head = "script=";
    // The capacity counts the field name and equals sign too: the value is 7 bytes shorter than
    // kCapacity, while the refused body above is 7 bytes over it.
    const std::string body = head + std::string(FormBody::kCapacity - head.size(), 'a');
    Contribution c;
    std::string error;
    EXPECT_TRUE(FormBody::parse(body, c, error)) << error;
    EXPECT_EQ(c.script.size(), FormBody::kCapacity - head.size());
}

TEST(FormBody, EscapedEightBitBytesArriveAsSent) {
    Contribution c;
    std::string error;
    // The same two bytes are refused when they stand raw in the body.
    ASSERT_TRUE(FormBody::parse("script=caf%C3%A9", c, error)) << error;
    EXPECT_EQ(c.script, "caf\xC3\xA9");
}

}  // namespace
