// Number words: decimal, hexadecimal, octal, degrees, infinity, variables and
// random forms, and the errors of the number parser.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Random.h"
#include "script/EvaluateWord.h"
#include "script/MessageId.h"
#include "script/NumberParser.h"
#include "ScriptTestSupport.h"

namespace {

using scripttest::prelude;
using scripttest::script;

// A word has two readings made separately, and they may disagree: "1e3" is 1000 as a real but 1 as
// an integer, and "0x10" is 0 as a real but 16 as an integer.
struct FormCase {
    const char* word;
    bool valid;
    double real;
    uint32_t integer;
};

// GoogleTest finds this by name and prints the word in its messages instead of the raw bytes of
// the struct.
void PrintTo(const FormCase& c, std::ostream* os) { *os << '"' << c.word << '"'; }

class NumberForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(NumberForms, evaluatesBothReadings) {
    const FormCase& c = GetParam();
    // The prelude supplies the variables among the cases, such as pi, yellow and flares; without
    // it they would be plain invalid words.
    NumberValue v = evaluateWord(&prelude(), c.word, std::strlen(c.word));
    EXPECT_EQ(!v.invalid, c.valid) << c.word;
    // The comparison is exact, but -0.0 equals 0.0, so the sign of a zero is not checked.
    EXPECT_EQ(v.real, c.real) << c.word;
    EXPECT_EQ(v.unsignedInteger(), c.integer) << c.word;
}

// The integer reading takes the prefix as C does: "010" is octal 8, and "08" stops at the 8 and
// gives 0. Too large a magnitude saturates at 0xFFFFFFFF before the sign is applied, so
// "-99999999999" becomes 1. Degrees are different: the integer is cut from the radians, so "1e3`"
// is 17.45 and gives 17.
INSTANTIATE_TEST_SUITE_P(
    Words, NumberForms,
    ::testing::Values(
        FormCase{"0xFFFF00", true, 0.0, 16776960u}, FormCase{"16776960", true, 16776960.0, 16776960u},
        FormCase{"2.9", true, 2.9, 2u}, FormCase{"1e3", true, 1000.0, 1u}, FormCase{"1E+3", true, 1000.0, 1u},
        FormCase{"010", true, 10.0, 8u}, FormCase{"08", true, 8.0, 0u}, FormCase{"0x10", true, 0.0, 16u},
        FormCase{"0X1f", true, 0.0, 31u}, FormCase{"-1", true, -1.0, 0xFFFFFFFFu},
        FormCase{"+7", true, 7.0, 7u}, FormCase{".5", true, 0.5, 0u}, FormCase{"5.", true, 5.0, 5u},
        FormCase{"-0x10", true, -0.0, 0xFFFFFFF0u}, FormCase{"4294967295", true, 4294967295.0, 0xFFFFFFFFu},
        FormCase{"4294967296", true, 4294967296.0, 0xFFFFFFFFu},
        FormCase{"-99999999999", true, -99999999999.0, 1u},
        FormCase{"1e400", true, DBL_MAX, 1u}, FormCase{"-1e400", true, -DBL_MAX, 0xFFFFFFFFu},
        FormCase{"1e-400", true, 0.0, 1u},
        FormCase{"90`", true, 1.5707963267948966, 1u}, FormCase{"-90`", true, -1.5707963267948966, 0xFFFFFFFFu},
        FormCase{"1e3`", true, 1000 * 0.017453292519943295, 17u},
        FormCase{"9`0", false, 0.0, 0u}, FormCase{"`", false, 0.0, 0u}, FormCase{"90``", false, 0.0, 0u},
        FormCase{"0x1`", false, 0.0, 0u},
        FormCase{"Eternally", true, DBL_MAX, 0xFFFFFFFFu}, FormCase{"ETERNITY", true, DBL_MAX, 0xFFFFFFFFu},
        FormCase{"eternal", true, DBL_MAX, 0xFFFFFFFFu}, FormCase{"etern", true, DBL_MAX, 0xFFFFFFFFu},
        FormCase{"eter", false, 0.0, 0u},
        FormCase{"12x", false, 0.0, 0u}, FormCase{"5#x", false, 0.0, 0u}, FormCase{"0x", false, 0.0, 0u},
        FormCase{"1e", false, 0.0, 0u}, FormCase{"-", false, 0.0, 0u}, FormCase{"", false, 0.0, 0u},
        FormCase{"inf", false, 0.0, 0u}, FormCase{"nan", false, 0.0, 0u}, FormCase{"0x1p3", false, 0.0, 0u},
        FormCase{"1,5", false, 0.0, 0u}, FormCase{" 5", false, 0.0, 0u},
        FormCase{"pi", true, 3.14159265, 3u}, FormCase{"2pi", true, 6.28318531, 6u},
        FormCase{"pi/2", true, 1.57079633, 1u}, FormCase{"pi/3", true, 1.04719755, 1u},
        FormCase{"pi/4", true, 0.78539816, 0u}, FormCase{"PI", true, 3.14159265, 3u},
        FormCase{"new", true, 0.0, 0xFFFFFFFFu}, FormCase{"yellow", true, 0.0, 0xFFFF00u},
        FormCase{"flares", true, 0.0, 1u}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return "case" + std::to_string(info.index); });

TEST(EvaluateWord, onlyTheFirst31BytesCount) {
    // The 1 and the 30 zeros fill all 31 bytes, so "junk" is dropped and the word stays valid as
    // 1e30.
    std::string word = "1" + std::string(30, '0') + "junk";
    NumberValue v = evaluateWord(nullptr, word.c_str(), word.size());
    EXPECT_FALSE(v.invalid);
    EXPECT_EQ(v.real, 1e30);
    EXPECT_EQ(evaluateWord(nullptr, "12", 1).real, 1.0);  // the length counts, not the NUL
}

// The result is signed but keeps 32 unsigned bits, so 3e9 survives a cast to uint32_t. -DBL_MAX
// saturates to 0xFFFFFFFF and is then negated, which leaves 1, in line with the integer reading of
// words.
TEST(EvaluateWord, truncationSaturatesOutOfRangeReals) {
    EXPECT_EQ(truncateToInteger(2.9), 2);
    EXPECT_EQ(truncateToInteger(-2.9), -2);
    EXPECT_EQ(uint32_t(truncateToInteger(3e9)), 3000000000u);
    EXPECT_EQ(uint32_t(truncateToInteger(DBL_MAX)), 0xFFFFFFFFu);
    EXPECT_EQ(truncateToInteger(-DBL_MAX), 1);
    EXPECT_EQ(truncateToInteger(NAN), 0);
    EXPECT_EQ(finiteReal(INFINITY), DBL_MAX);
    EXPECT_EQ(finiteReal(-INFINITY), -DBL_MAX);
    EXPECT_EQ(finiteReal(NAN), 0.0);
}

// Runs the number parser on the first word of the template's first line.
struct Parsed {
    // When no error was recorded, the code is 0 and the word is empty.
    int ok;
    NumberValue value;
    int32_t code;
    std::string word;
};

Parsed parseNumber(Level1Template& t) {
    ScriptSource& src = t.source();
    // Going back to the start and clearing the error make each call independent, so a test may
    // parse one template many times without seeing an error of an earlier call.
    src.rewind();
    t.clearError();
    NumberParser p(t);
    int ok = p.parse();
    const CompileError* e = t.lastError();
    return {ok, p.result(), e ? e->code : 0, e ? e->word : ""};
}

TEST(NumberParser, randomForms) {
    struct Case {
        std::string word;
        double low, high;
    } cases[] = {
        {"random[5:5]", 5, 5},
        {"random[10:0]", 10, 10},
        {"random[0:2pi]", 0, 6.28318531},
        {"RANDOM[-1:1]", -1, 1},
        {"randomly[0:90`]tail", 0, 1.5707963267948966},
        {"random[0:eternity]", 0, DBL_MAX},
        {"random[0:1e400]", 0, DBL_MAX},
        {"random[-1e400:1e400]", -DBL_MAX, DBL_MAX},
    };
    // A reversed range such as 10:0 gives its first number, and text after the closing bracket is
    // ignored. For the range from -DBL_MAX to DBL_MAX the plain difference of the ends overflows
    // to infinity, hence the check that each result is finite.
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i) {
            auto one = script(c.word);
            Parsed p = parseNumber(*one);
            ASSERT_EQ(p.ok, 1) << c.word;
            EXPECT_GE(p.value.real, c.low) << c.word;
            EXPECT_LE(p.value.real, c.high) << c.word;
            EXPECT_TRUE(std::isfinite(p.value.real)) << c.word;
            // For a random form the integer is cut from the drawn real, unlike a plain number,
            // whose integer is read from the text.
            EXPECT_EQ(p.value.integer, truncateToInteger(p.value.real)) << c.word;
        }
    }
}

// The state after one call of next() is noted first, then the parser starts from the same seed. An
// equal state at the end proves exactly one draw; more would shift every later random number of
// the program.
TEST(NumberParser, randomFormDrawsOnceFromTheSharedGenerator) {
    auto t = script("random[0:32767]");
    Random::setState(12345);
    Random::next();
    uint32_t after = Random::state();
    Random::setState(12345);
    int expected = Random::next();
    Random::setState(12345);
    Parsed p = parseNumber(*t);
    ASSERT_EQ(p.ok, 1);
    EXPECT_EQ(Random::state(), after);
    // With the range 0 to 32767 the result is the raw draw itself, so the scaling can be compared
    // with it directly.
    EXPECT_DOUBLE_EQ(p.value.real, double(expected));
}

TEST(NumberParser, bothEndsOfTheRangeOccur) {
    // r = 0 gives A, r = 32767 gives B exactly.
    auto t = script("random[2:4]");
    bool low = false, high = false;
    Random::setState(1);
    // Each end comes from one draw value in 32768, so 200000 tries should meet each about six
    // times. The generator is seeded once, before the loop, so that each parse continues the
    // sequence.
    for (int i = 0; i < 200000 && !(low && high); ++i) {
        Parsed p = parseNumber(*t);
        low |= p.value.real == 2.0;
        high |= p.value.real == 4.0;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(NumberParser, malformedNumbersRecord8707WithTheWord) {
    const char* words[] = {
        "random[0:5",  "random[0;5]", "random0:5]", "random[5]",   "random]0:5[", "random[:5]",
        "random[0:]",  "random[a:5]", "random",     "random[random[0:1]:2]",      "12x",
        "0x",          "eter",        "9`0",        "\x01\x02",
    };
    // These words are all shorter than 31 bytes, so the record must hold each of them whole. A
    // failed parse also resets both readings to 0, and a random form inside another is refused.
    for (const char* w : words) {
        auto t = script(w);
        Parsed p = parseNumber(*t);
        EXPECT_EQ(p.ok, 0) << w;
        EXPECT_TRUE(p.value.invalid) << w;
        EXPECT_EQ(p.value.real, 0.0) << w;
        EXPECT_EQ(p.value.integer, 0) << w;
        EXPECT_EQ(p.code, MessageId::kInvalidNumber) << w;
        EXPECT_EQ(p.word, w) << w;
    }
}

// The comment leaves the line without any word, which is still an invalid number rather than a
// different error.
TEST(NumberParser, missingNumberRecords8707WithEmptyWord) {
    auto t = script("   # only a comment");
    Parsed p = parseNumber(*t);
    EXPECT_EQ(p.ok, 0);
    EXPECT_EQ(p.code, MessageId::kInvalidNumber);
    EXPECT_EQ(p.word, "");
}

TEST(NumberParser, randomFormsAreNotStoppedByAHugeRange) {
    // A malformed or enormous range never loops or reads beyond the word.
    std::string longForm = "random[" + std::string(40, '9') + ":1]";
    auto t = script(longForm);
    Parsed p = parseNumber(*t);
    EXPECT_EQ(p.ok, 0);  // the word is cut at 31 bytes: no closing bracket
}

}  // namespace
