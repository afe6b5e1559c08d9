// Variables: the prelude, shadowing, the 15-byte names, the 500-entry limit,
// and the set statement.
#include <gtest/gtest.h>

#include <string>

#include "script/EvaluateWord.h"
#include "script/MessageId.h"
#include "ScriptTestSupport.h"

namespace {

using scripttest::errorOf;
using scripttest::prelude;
using scripttest::script;

// Evaluates one word as the script t would: its own variables first, then those of its parent, the
// prelude. A word that cannot be read comes back with invalid set, so the tests look at that flag
// instead of catching an exception.
NumberValue valueOf(const Level1Template& t, const std::string& word) {
    return evaluateWord(&t, word.c_str(), word.size());
}

// Reals are compared exactly, so the prelude must hold pi as 3.14159265 and not at full double
// precision. The integer is the real cut off, not rounded: pi/2 is 1.57079633 and gives 1, pi/4
// gives 0. The colours carry only an integer, and their real stays 0.
TEST(Prelude, definesTheConstantsOfTheLanguage) {
    struct Row {
        const char* name;
        double real;
        uint32_t integer;
    } rows[] = {
        {"new", 0, 0xFFFFFFFFu},        {"never", 0, 0},           {"once", 1, 1},
        {"pi", 3.14159265, 3},          {"2pi", 6.28318531, 6},    {"pi/2", 1.57079633, 1},
        {"pi/3", 1.04719755, 1},        {"pi/4", 0.78539816, 0},   {"flares", 0, 1},
        {"boxes", 0, 2},                {"tessellated", 0, 3},     {"white", 0, 0xFFFFFF},
        {"light-gray", 0, 0xC0C0C0},    {"gray", 0, 0x808080},     {"dark-gray", 0, 0x404040},
        {"black", 0, 0},                {"red", 0, 0xFF0000},      {"pink", 0, 0xFFAFAF},
        {"orange", 0, 0xFFC800},        {"yellow", 0, 0xFFFF00},   {"green", 0, 0x00FF00},
        {"magenta", 0, 0xFF00FF},       {"cyan", 0, 0x00FFFF},     {"blue", 0, 0x0000FF},
    };
    const Level1Template& p = prelude();
    // Makes the table complete in both directions: a constant added to the prelude fails here
    // until it gets a row.
    EXPECT_EQ(p.variables().count(), sizeof rows / sizeof rows[0]);
    for (const Row& r : rows) {
        const NumberValue* v = p.variables().lookup(r.name);
        ASSERT_NE(v, nullptr) << r.name;
        EXPECT_EQ(v->real, r.real) << r.name;
        EXPECT_EQ(v->unsignedInteger(), r.integer) << r.name;
    }
    EXPECT_FALSE(p.isEnabled());
    EXPECT_EQ(p.catalogNumber(), 0u);
    EXPECT_EQ(p.lastError(), nullptr);
}

// An empty text must fail first, because readFile returns one for a file it cannot open and the
// loop would then pass without checking a byte.
TEST(Prelude, fileKeepsCrLfLineEnds) {
    const std::string& text = scripttest::preludeText();
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
        }
}

// Both scripts share one parent object, so a set that wrote through to the prelude would show up
// in b and in the last lookup. Names are matched without regard to case.
TEST(Variables, aScriptShadowsThePreludeOnlyForItself) {
    auto a = script("set Blue to 7\n");
    auto b = script("title other\n");
    EXPECT_EQ(valueOf(*a, "blue").real, 7.0);
    EXPECT_EQ(valueOf(*a, "BLUE").integer, 7);
    EXPECT_EQ(valueOf(*b, "blue").unsignedInteger(), 0x0000FFu);
    EXPECT_EQ(prelude().variables().lookup("blue")->unsignedInteger(), 0x0000FFu);
}

// Without the set, 10 would read as the number ten; the variable table has to be asked before the
// word is parsed as a number.
TEST(Variables, variablesShadowEveryOtherReading) {
    auto t = script("set 10 to 3\nset eternity to 1\nset 90` to 2\n");
    EXPECT_EQ(valueOf(*t, "10").real, 3.0);
    EXPECT_EQ(valueOf(*t, "eternity").integer, 1);
    EXPECT_EQ(valueOf(*t, "90`").integer, 2);
}

// The cut falls after the letter o, and it applies to storing and to looking up alike. The second
// set therefore overwrites the first, while the 14-letter name is a different one and finds
// nothing.
TEST(Variables, namesAgreeingInTheirFirst15BytesAreOneVariable) {
    auto t = script("set abcdefghijklmnoXYZ to 1\nset ABCDEFGHIJKLMNOqrs to 2\n");
    EXPECT_EQ(t->variables().count(), 1u);
    EXPECT_EQ(valueOf(*t, "abcdefghijklmno").real, 2.0);
    EXPECT_EQ(valueOf(*t, "abcdefghijklmnoanything").real, 2.0);
    EXPECT_TRUE(valueOf(*t, "abcdefghijklmn").invalid);
}

// The loop names v0 to v500, so v500 is the one that finds no room. Setting v7 and v499 again must
// still work, since a full table refuses new names but not new values for old ones.
TEST(Variables, the501stNameIsSilentlyNotStored) {
    std::string text;
    for (int i = 0; i < 501; ++i) text += "set v" + std::to_string(i) + " to " + std::to_string(i) + "\n";
    text += "set v7 to 700\nset v499 to 4990\n";
    auto t = script(text);
    EXPECT_EQ(t->lastError(), nullptr);
    EXPECT_EQ(t->variables().count(), 500u);
    EXPECT_EQ(valueOf(*t, "v499").real, 4990.0);
    EXPECT_EQ(valueOf(*t, "v7").real, 700.0);
    EXPECT_TRUE(valueOf(*t, "v500").invalid);
    // A full table still reads the prelude.
    EXPECT_EQ(valueOf(*t, "red").unsignedInteger(), 0xFF0000u);
}

// The set itself succeeds, as the count shows. The error comes from the frame line, where the word
// is taken as a random form in spite of the variable.
TEST(Variables, aNameBeginningWithRandomCannotBeReadBack) {
    auto t = script("set randomness to 5\nframe randomness\n");
    EXPECT_EQ(t->variables().count(), 1u);
    EXPECT_EQ(errorOf(*t).code, MessageId::kInvalidNumber);
    EXPECT_EQ(errorOf(*t).word, "randomness");
}

TEST(SetStatement, failuresRecord8708WithTheLastWordRead) {
    struct Case {
        const char* text;
        const char* word;
    } cases[] = {
        {"set\n", ""},
        {"set x\n", ""},
        {"set x is 5\n", "is"},
        {"set x to\n", ""},
        {"set x to five\n", "five"},
        {"set x to # comment\n", ""},
        {"set x to random[1:2\n", "random[1:2"},
    };
    // The recorded word is empty when the line, or a comment, ends before the next word. After any
    // of these failures x must remain unset.
    for (const Case& c : cases) {
        auto t = script(c.text);
        EXPECT_EQ(errorOf(*t).code, MessageId::kWrongSyntax) << c.text;
        EXPECT_EQ(errorOf(*t).line, 1u) << c.text;
        EXPECT_EQ(errorOf(*t).word, c.word) << c.text;
        EXPECT_TRUE(valueOf(*t, "x").invalid) << c.text;
    }
}

// Two equal reads show that the variable holds the drawn number and not the expression.
TEST(SetStatement, aRandomSetInThePassportIsDrawnOnce) {
    auto t = script("set r to random[0:1000]\n");
    double first = valueOf(*t, "r").real;
    EXPECT_EQ(valueOf(*t, "r").real, first);
    EXPECT_GE(first, 0.0);
    EXPECT_LE(first, 1000.0);
}

}  // namespace
