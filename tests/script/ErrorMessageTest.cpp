// The message table of the compiler and the worded error.
#include <gtest/gtest.h>

#include <cstring>

#include "script/CompileError.h"
#include "script/ErrorMessage.h"
#include "script/MessageId.h"

namespace {

// The ids run without a gap from 8704 to 8712, and the text of 8706 is the format that the wording
// tests below see filled in.
TEST(ErrorMessage, tableHoldsTheCompilerTexts) {
    struct Row {
        int32_t id;
        const char* text;
    } rows[] = {
        {8704, "unknown error"},
        {8705, "This script has invalid or missed passport"},
        {8706, "Error in line %u: %s %s"},
        {8707, "invalid or missed number"},
        {8708, "wrong syntax"},
        {8709, "unexpected statement"},
        {8710, "end of loop is missed"},
        {8711, "bad parameter"},
        {8712, "more parameters are required"},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(hasMessageText(r.id)) << r.id;
        EXPECT_STREQ(messageText(r.id), r.text) << r.id;
    }
    // An id outside the table gets the text of 8704, so messageText alone cannot tell a missing id
    // from the real unknown error; hasMessageText can.
    EXPECT_FALSE(hasMessageText(8713));
    EXPECT_STREQ(messageText(8713), "unknown error");
    EXPECT_STREQ(messageText(0), "unknown error");
}

CompileError record(int32_t code, uint32_t line, const char* word) {
    CompileError e;
    e.code = code;
    e.line = line;
    // strncpy pads a short word with NULs but leaves the last byte of the buffer untouched.
    std::strncpy(e.word, word, sizeof e.word - 1);
    return e;
}

TEST(ErrorMessage, wordsTheRecordWithLineMessageAndWord) {
    struct Case {
        CompileError error;
        const char* expected;
    } cases[] = {
        {record(8707, 3, "12x"), "Error in line 3: invalid or missed number 12x"},
        {record(8710, 20, ""), "Error in line 20: end of loop is missed "},
        {record(8711, 7, "phase"), "Error in line 7: bad parameter phase"},
        {record(9999, 1, "w"), "Error in line 1: unknown error w"},
        {record(8709, 4294967295u, "%s%n"), "Error in line 4294967295: unexpected statement %s%n"},
        {record(0, 5, "x"), ""},
        {record(8707, 0, "x"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(wordError(c.error), c.expected);
    EXPECT_EQ(wordError(nullptr), "");
}

TEST(ErrorMessage, aRecordWithoutTerminatorIsReadWithinItsBuffer) {
    CompileError e = record(8708, 2, "");
    // Overwrites the last byte too, so no NUL is left to stop the reading; the wording must stop
    // by itself after 31 characters.
    std::memset(e.word, 'w', sizeof e.word);
    EXPECT_EQ(wordError(e), "Error in line 2: wrong syntax " + std::string(31, 'w'));
}

}  // namespace
