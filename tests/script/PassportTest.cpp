// The passport pass, the enabled rule, text records and matrices.
#include <gtest/gtest.h>

#include <string>

#include "script/MatrixParser.h"
#include "script/MessageId.h"
#include "script/StringParser.h"
#include "ScriptTestSupport.h"

namespace {

using scripttest::errorOf;
using scripttest::script;

// The tab and blank inside the title come back as one space. In the notes, the hyphen at the end
// of the first line turns into the space before "second line", whose indentation is dropped. The
// paint line ends the passport without being taken for an error.
TEST(Passport, readsEveryRecord) {
    auto t = script(
        "catalog# 42\n"
        "tag -3\n"
        "title   Evening\t tide\n"
        "derivation after a dream\n"
        "notes first line-\n"
        "  second line\n"
        "proportion 1.5\n"
        "scale 1400\n"
        "frame 2\n"
        "paint 1\n"
        "end\n");
    EXPECT_EQ(t->catalogNumber(), 42u);
    EXPECT_EQ(t->passport().tag, -3);
    EXPECT_STREQ(t->title(), "Evening tide");
    EXPECT_STREQ(t->derivation(), "after a dream");
    EXPECT_STREQ(t->notes(), "first line second line");
    EXPECT_EQ(t->proportion(), 1.5);
    EXPECT_EQ(t->passport().scale, 1400.0);
    EXPECT_EQ(t->frame(), 2);
    EXPECT_TRUE(t->isEnabled());
    EXPECT_EQ(t->lastError(), nullptr);
}

// A painting is enabled when its catalog number is at least 16 and its title holds some text, in
// whichever order the two records come: 15 with a title fails, 16 with one passes, and 20 without
// a title fails. A title line holding just a comment counts as empty. The number is unsigned, so
// -1 is stored as 0xFFFFFFFF and passes the lower bound.
TEST(Passport, enabledRule) {
    struct Case {
        const char* text;
        bool enabled;
        uint32_t catalog;
    } cases[] = {
        {"paint 1\nend\n", false, 0},
        {"catalog# 15\ntitle A\n", false, 15},
        {"catalog# 16\ntitle A\n", true, 16},
        {"catalog# new\ntitle A\n", true, 0xFFFFFFFFu},
        {"catalog# -1\ntitle A\n", true, 0xFFFFFFFFu},
        {"catalog# 20\n", false, 20},
        {"catalog# 20\ntitle\n", false, 20},
        {"catalog# 20\ntitle # comment only\n", false, 20},
        {"title A\ncatalog# 20 and more words\n", true, 20},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        auto t = script(c.text);
        EXPECT_EQ(t->isEnabled(), c.enabled) << c.text;
        EXPECT_EQ(t->catalogNumber(), c.catalog) << c.text;
        // Being disabled is a state and not a compile error, so even the empty script leaves no
        // error record.
        EXPECT_EQ(t->lastError(), nullptr) << c.text;
    }
}

TEST(Passport, textRecordsAreCut) {
    std::string hundred(100, 't');  // arrives as words of 31, 31, 31 and 7 bytes
    auto t = script("catalog# 20\ntitle " + hundred + "\nderivation " + hundred + "\nnotes " +
                    std::string(300, 'n') + "\n");
    // Two words of 31 bytes and the space between them make 63 bytes, the most a title or
    // derivation keeps; the third word and the last 7 bytes are lost without an error.
    EXPECT_EQ(std::string(t->title()).size(), 63u);
    EXPECT_EQ(std::string(t->title()), std::string(31, 't') + " " + std::string(31, 't'));
    EXPECT_EQ(std::string(t->derivation()).size(), 63u);
    // Notes have a longer limit: eight words of 31 bytes with seven spaces give 248 + 7 = 255.
    EXPECT_EQ(std::string(t->notes()).size(), 255u);
}

TEST(Passport, negativeProportionAndScaleAreStoredAsZero) {
    auto t = script("proportion -2\nscale -5\n");
    EXPECT_EQ(t->proportion(), 0.0);
    EXPECT_EQ(t->passport().scale, 0.0);
}

TEST(Passport, theLastOfTwoRecordsWins) {
    auto t = script("catalog# 20\ntitle First\ntitle Second\n");
    EXPECT_STREQ(t->title(), "Second");
}

// The passport is read from the top and is over at the first paint or scene line. A title or
// catalog number after that block neither replaces an earlier value nor fills in a missing one, so
// the second script stays disabled although it has a valid number.
TEST(Passport, endsAtTheFirstOtherWord) {
    auto t = script("catalog# 20\ntitle Kept\npaint 1\nend\ntitle Late\ncatalog# 99\n");
    EXPECT_STREQ(t->title(), "Kept");
    EXPECT_EQ(t->catalogNumber(), 20u);
    auto none = script("catalog# 20\nscene 1\nend\ntitle Late\n");
    EXPECT_STREQ(none->title(), "");
    EXPECT_FALSE(none->isEnabled());
}

TEST(Passport, aBadNumberClearsThePassportAndKeepsTheError) {
    auto t = script("title Before\ncatalog# twenty\n");
    EXPECT_EQ(t->catalogNumber(), 0u);
    EXPECT_STREQ(t->title(), "");
    EXPECT_FALSE(t->isEnabled());
    EXPECT_EQ(errorOf(*t).code, MessageId::kInvalidNumber);
    EXPECT_EQ(errorOf(*t).line, 2u);
    EXPECT_EQ(errorOf(*t).word, "twenty");
    auto missing = script("catalog# 20\ntitle A\nscale\n");
    EXPECT_EQ(errorOf(*missing).code, MessageId::kInvalidNumber);
    EXPECT_EQ(errorOf(*missing).line, 3u);
    EXPECT_EQ(errorOf(*missing).word, "");
}

TEST(Passport, aMistypedRecordBeforeThePaintingIsNamedIsAnErrorOnItsLine) {
    struct Case {
        const char* text;
        uint32_t line;      // 0: no error record
        const char* word;
    } cases[] = {
        {"catalg# 100\ntitle Little Square\npaint 1\nend\n", 1, "catalg#"},
        {"# notes first\n\ncatalog# 100\ntitel Little Square\npaint 1\nend\n", 4, "titel"},
        // A scenario that opens before a passport is only a missing passport.
        {"paint 1\nend\n", 0, ""},
        {"catalog# 100\nscene 1\nend\n", 0, ""},
        // Once the painting is named, the scenarios' own parsers judge the rest.
        {"catalog# 100\ntitle A\ndrivation x\npaint 1\nend\n", 0, ""},
    };
    for (const Case& c : cases) {
        auto t = script(c.text);
        if (!c.line) {
            EXPECT_EQ(t->lastError(), nullptr) << c.text;
            continue;
        }
        EXPECT_EQ(errorOf(*t).code, MessageId::kUnexpectedStatement) << c.text;
        EXPECT_EQ(errorOf(*t).line, c.line) << c.text;
        EXPECT_EQ(errorOf(*t).word, c.word) << c.text;
    }
}

TEST(Passport, recordsAreCaseBlindAndSkipBlankAndCommentLines) {
    auto t = script("\n# a painting\n   \nCATALOG# 20\n\tTitle  Loud\n");
    EXPECT_EQ(t->catalogNumber(), 20u);
    EXPECT_STREQ(t->title(), "Loud");
    EXPECT_TRUE(t->isEnabled());
}

// The text record reader on its own, from the word after the record name.
std::string readText(const std::string& text) {
    // The "x" stands in the place of a record name. Rewinding and reading one word moves past it,
    // so the parser starts where a text record's contents begin.
    Level1Template t(("x " + text).c_str(), nullptr);
    t.source().rewind();
    t.source().nextWord();
    StringParser p(t);
    // Text records have no failing input here: an empty text also parses with 1.
    EXPECT_EQ(p.parse(), 1);
    return p.text();
}

TEST(StringParser, joinsWordsAndContinuationLines) {
    // Each hyphen at the end carries the text over one line end. "one-" reaches the blank line and
    // stops there, while "a--" spends its second hyphen on the blank line and goes on to "b". A
    // continued line is plain text even if it starts with a statement word such as paint, and a
    // hyphen inside a comment does not continue anything.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"a  b\t\tc", "a b c"},
        {"", ""},
        // The hyphen gives way to the space that joins the next line; a
        // hyphen written as a word of its own leaves the blank before it.
        {"one-\ntwo", "one two"},
        {"one -\ntwo", "one  two"},
        {"one-\n\ntwo", "one"},
        {"one-\npaint 1", "one paint 1"},
        {"ends in hyphen-", "ends in hyphen"},
        {"a--\n\nb", "a b"},
        {"x # comment -\nnext", "x"},
        {std::string(40, 'w'), std::string(31, 'w') + " " + std::string(9, 'w')},
        {std::string(300, 'z'), [] {
             // Seven words with their spaces make 223 bytes and the eighth brings 255, so the loop
             // stops right at the limit. Of the 300 letters 248 are kept.
             std::string s;
             while (s.size() < 255) s += (s.empty() ? "" : " ") + std::string(31, 'z');
             return s.substr(0, 255);
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(readText(c.text), c.expected) << c.text;
}

TEST(StringParser, aFullTextDoesNotContinue) {
    std::string line;  // seven words of 31 bytes and one of 31 ending in "-": 255 bytes
    for (int i = 0; i < 7; ++i) line += std::string(31, 'a') + " ";
    line += std::string(30, 'b') + "-";
    std::string got = readText(line + "\nnext");
    EXPECT_EQ(got.size(), 255u);
    // The hyphen is byte 255 itself. As the text is full, it stays a plain character and the next
    // line is not joined.
    EXPECT_EQ(got.back(), '-');
}

// The line after "three" must still be read as a record of its own, so the text reader may not
// consume it.
TEST(Passport, notesContinueOverLinesAndTheNextRecordIsRead) {
    auto t = script("catalog# 20\nnotes one-\ntwo-\nthree\ntitle T\n");
    EXPECT_STREQ(t->notes(), "one two three");
    EXPECT_STREQ(t->title(), "T");
}

TEST(Passport, notesEndingInHyphenOnTheLastLineEndThere) {
    auto t = script("catalog# 20\ntitle T\nnotes last-");
    EXPECT_STREQ(t->notes(), "last");
}

// Holds copies of the parser's results and of the error, because the template and parser they come
// from end with readMatrix.
struct MatrixResult {
    int ok;
    int32_t width, height;
    std::vector<double> values;
    int32_t code;
    uint32_t line;
    std::string word;
};

MatrixResult readMatrix(const std::string& text) {
    Level1Template t(text.c_str(), &scripttest::prelude());
    t.source().rewind();
    t.source().nextWord();  // "matrix"
    MatrixParser p(t);
    // Braces evaluate their initializers from left to right, so parse() has run before width() and
    // height() are asked. The order of the first three fields matters for this reason.
    MatrixResult r{p.parse(), p.width(), p.height(), {}, 0, 0, ""};
    // The values lie row after row in one block of width times height numbers; a null pointer
    // leaves the vector empty.
    if (p.values()) r.values.assign(p.values(), p.values() + p.width() * p.height());
    if (const CompileError* e = t.lastError()) r.code = e->code, r.line = e->line, r.word = e->word;
    return r;
}

// Words left over after a full row are ignored, the "x" may be a capital, and 100 columns is the
// widest row accepted.
TEST(MatrixParser, readsRowsInOrder) {
    MatrixResult r = readMatrix("matrix 3 x 2\n1 2 3\n4 5 6 ignored\n");
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
    EXPECT_EQ(r.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    MatrixResult big = readMatrix("matrix 100 X 1\n" + [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "pi ";
        return s;
    }());
    ASSERT_EQ(big.ok, 1);
    EXPECT_EQ(big.values.size(), 100u);
    // The comparison is exact: pi in a script is the constant with eight decimals, not the nearest
    // double to the true value.
    EXPECT_EQ(big.values[99], 3.14159265);
}

// Both sizes must lie between 1 and 100, and "3x2" without blanks is one word and so a bad number.
// A blank line between rows counts as a row without numbers and fails on that line, whereas a text
// that ends too early asks for more parameters on its last line.
TEST(MatrixParser, errors) {
    struct Case {
        const char* text;
        int32_t code;
        uint32_t line;
        const char* word;
    } cases[] = {
        {"matrix 0 x 2\n1\n1\n", MessageId::kBadParameter, 1, "0"},
        {"matrix 101 x 2\n", MessageId::kBadParameter, 1, "101"},
        {"matrix 2 x -1\n", MessageId::kBadParameter, 1, "-1"},
        {"matrix 2 x 101\n", MessageId::kBadParameter, 1, "101"},
        {"matrix 3x2\n", MessageId::kInvalidNumber, 1, "3x2"},
        {"matrix 3 by 2\n", MessageId::kWrongSyntax, 1, "by"},
        {"matrix 3\n", MessageId::kWrongSyntax, 1, ""},
        {"matrix\n", MessageId::kInvalidNumber, 1, ""},
        {"matrix 2 x 2\n1 2\n", MessageId::kMoreParameters, 2, ""},
        {"matrix 2 x 2\n1 2\n\n3 4\n", MessageId::kInvalidNumber, 3, ""},
        {"matrix 2 x 2\n1 2\n3 four\n", MessageId::kInvalidNumber, 3, "four"},
        {"matrix 2 x 2\n1 2\n3\n", MessageId::kInvalidNumber, 3, ""},
    };
    for (const Case& c : cases) {
        MatrixResult r = readMatrix(c.text);
        // A failure leaves no partial matrix: the size is 0 x 0 and there are no values, even
        // where, as with "3 four", three numbers had been read.
        EXPECT_EQ(r.ok, 0) << c.text;
        EXPECT_EQ(r.width, 0) << c.text;
        EXPECT_EQ(r.height, 0) << c.text;
        EXPECT_TRUE(r.values.empty()) << c.text;
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_EQ(r.word, c.word) << c.text;
    }
}

}  // namespace
