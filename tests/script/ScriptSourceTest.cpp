// The cursor over a script: lines, words, comments, long runs, the size
// limit, carriage returns and NUL bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ScriptSource.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Every line entered, with its number and its words.
struct Reading {
    // Runs parallel to the words: entry i of both vectors describes the same line, and a line
    // without words still has an entry.
    std::vector<uint32_t> numbers;
    Lines words;
};

Reading readAll(ScriptSource& src) {
    Reading r;
    if (src.lineNumber() == 0) return r;
    do {
        r.numbers.push_back(src.lineNumber());
        std::vector<std::string> words;
        while (const char* w = src.nextWord()) words.push_back(w);
        r.words.push_back(words);
    } while (src.nextLine());
    return r;
}

Reading readText(const std::string& text) {
    ScriptSource src(text.c_str());
    return readAll(src);
}

// Expected words hold one inner list per line, and an empty list stands for a blank or comment
// line.
struct WordCase {
    const char* name;
    std::string text;
    Lines words;
};

// Found through the namespace of WordCase; without it a failing case would be printed as raw
// bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class WordSplit : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordSplit, yieldsTheWordsOfEachLine) {
    const WordCase& c = GetParam();
    Reading r = readText(c.text);
    EXPECT_EQ(r.words, c.words) << c.name;
    // Numbers must run 1, 2, 3 without gaps, which shows that lines without words are counted too.
    for (size_t i = 0; i < r.numbers.size(); ++i) EXPECT_EQ(r.numbers[i], i + 1) << c.name;
}

// A word holds at most 31 bytes, so a run of 40 comes out as 31 and 9. The cut also decides about
// comments: "#" within a word is ordinary, as in "5#x", but after 31 letters it begins a new word
// and so starts a comment. Just blanks and tabs separate words; vertical tab and form feed are
// word bytes.
INSTANTIATE_TEST_SUITE_P(
    Lexer, WordSplit,
    ::testing::Values(
        WordCase{"blanks and tabs are one separator", "title  Sunset\tover sea\n", {{"title", "Sunset", "over", "sea"}}},
        WordCase{"trailing comment", "set x to 5 # the fifth\n", {{"set", "x", "to", "5"}}},
        WordCase{"comment line", "   # nothing here\n", {{}}},
        WordCase{"hash inside a word", "catalog# 5#x a#\n", {{"catalog#", "5#x", "a#"}}},
        WordCase{"40-byte run", std::string(40, 'a') + "\n",
                 {{std::string(31, 'a'), std::string(9, 'a')}}},
        WordCase{"hash after 31 bytes starts a comment", std::string(31, 'b') + "#rest more\n",
                 {{std::string(31, 'b')}}},
        WordCase{"last line without line feed", "paint 1\ncolor red", {{"paint", "1"}, {"color", "red"}}},
        WordCase{"blank lines count", "a\n\n\nb\n", {{"a"}, {}, {}, {"b"}}},
        WordCase{"line of blanks only at the end", "a\n   \t ", {{"a"}, {}}},
        WordCase{"binary bytes are word bytes", std::string("\x01\xff\x7f \x0b\x0c\n", 7),
                 {{std::string("\x01\xff\x7f", 3), std::string("\x0b\x0c", 2)}}}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return "case" + std::to_string(info.index); });

// The text has seven lines, the last without a line feed. Removing the carriage returns must bring
// the stored size back to that of the plain version, not merely hide them from the words.
TEST(ScriptSource, crLfAndLfGiveTheSameWordsAndLineNumbers) {
    std::string lf = "catalog# 20\ntitle  A\tpainting\n\n# comment\npaint 1\n  color red\nend";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Reading a = readText(lf), b = readText(crlf);
    EXPECT_EQ(a.words, b.words);
    EXPECT_EQ(a.numbers, b.numbers);
    EXPECT_EQ(a.numbers.size(), 7u);
    ScriptSource src(crlf.c_str());
    EXPECT_EQ(src.size(), lf.size());
}

// A null pointer behaves like the empty text: there is no line to enter, and the line number stays
// 0.
TEST(ScriptSource, emptyTextHasNoLine) {
    ScriptSource src("");
    EXPECT_EQ(src.lineNumber(), 0u);
    EXPECT_EQ(src.nextWord(), nullptr);
    EXPECT_EQ(src.nextLine(), nullptr);
    EXPECT_EQ(src.lineNumber(), 0u);
    ScriptSource none(nullptr);
    EXPECT_EQ(none.nextLine(), nullptr);
    EXPECT_EQ(none.lineNumber(), 0u);
}

TEST(ScriptSource, wordIsEmptyAfterFailureNextLineAndRewind) {
    ScriptSource src("one two\nthree");
    ASSERT_STREQ(src.nextWord(), "one");
    EXPECT_STREQ(src.word(), "one");
    src.nextLine();
    EXPECT_STREQ(src.word(), "");
    ASSERT_STREQ(src.nextWord(), "three");
    EXPECT_EQ(src.nextWord(), nullptr);
    EXPECT_STREQ(src.word(), "");
    EXPECT_EQ(src.nextWord(), nullptr);  // asking again stays at the end of the line
    src.rewind();
    EXPECT_EQ(src.lineNumber(), 1u);
    EXPECT_STREQ(src.word(), "");
    EXPECT_STREQ(src.nextWord(), "one");
}

// The line feed after "c" opens no fourth line. The number stays at 3 so that an error found at
// the end of the text can still name a line.
TEST(ScriptSource, atTheEndTheLastLineNumberStays) {
    ScriptSource src("a\nb\nc\n");
    while (src.nextLine()) {
    }
    EXPECT_EQ(src.lineNumber(), 3u);
    EXPECT_EQ(src.nextLine(), nullptr);
    EXPECT_EQ(src.nextWord(), nullptr);
}

// A text of exactly kMaxTextBytes is kept and one byte more is refused whole, not cut. A refused
// text then acts like an empty one.
TEST(ScriptSource, textsUpTo65535BytesAreKept) {
    std::string ok(ScriptSource::kMaxTextBytes, 'x');
    ok[100] = '\n';
    ScriptSource kept(ok.c_str());
    EXPECT_TRUE(kept.hasText());
    EXPECT_EQ(kept.lineNumber(), 1u);

    std::string tooLong = ok + "y";
    ScriptSource refused(tooLong.c_str());
    EXPECT_FALSE(refused.hasText());
    EXPECT_EQ(refused.lineNumber(), 0u);
    EXPECT_EQ(refused.nextWord(), nullptr);
    EXPECT_EQ(refused.nextLine(), nullptr);
}

TEST(ScriptSource, theLimitCountsCarriageReturns) {
    // 40000 CR LF pairs: 80000 bytes as handed in, 40000 after the removal.
    std::string text;
    // The 40000 bytes left after removal would fit, so the refusal shows that the limit is applied
    // to the text as it came in.
    for (int i = 0; i < 40000; ++i) text += "\r\n";
    ScriptSource src(text.c_str());
    EXPECT_FALSE(src.hasText());
}

TEST(ScriptSource, theTextEndsAtItsFirstNul) {
    // The array goes on after the NUL, but the source gets just a pointer and stops there: "paint
    // 1" with its line feed is 8 bytes and "end" is 3, hence 11.
    const char text[] = "paint 1\nend\0color red\n";
    ScriptSource src(text);
    EXPECT_EQ(src.size(), 11u);
    Reading r = readAll(src);
    EXPECT_EQ(r.words, (Lines{{"paint", "1"}, {"end"}}));
}

// Only a line feed ends a line, so taking out the lone carriage return joins "a" and "b" into one
// word.
TEST(ScriptSource, aLoneCarriageReturnIsRemovedNotALineBreak) {
    Reading r = readText("a\rb c\r\n");
    EXPECT_EQ(r.words, (Lines{{"ab", "c"}}));
}

}  // namespace
