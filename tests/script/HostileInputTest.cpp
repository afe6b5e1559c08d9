// Scripts are outside input: any bytes, any length. Every one must compile
// to a pattern or an error, never crash, read out of bounds or hang.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/ErrorMessage.h"
#include "script/MessageId.h"
#include "CompileSupport.h"

namespace {

using scripttest::compile;
using scripttest::Compiled;
using scripttest::errorOf;
using scripttest::harmonicRecords;
using scripttest::script;
using scripttest::withPassport;

// Builds the template, compiles it and runs at most `frames` frames.
void exercise(const std::string& text, int frames = 40) {
    // The title and the error are read before any compilation, when lastError() may still be null;
    // wordError turns null into an empty string.
    auto t = script(text);
    (void)t->title();
    (void)wordError(t->lastError());
    DisplayBuffer buffer(Rect{0, 0, 24, 16});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    // Getting no pattern is a valid outcome here. Only an enabled template with a recorded error
    // must have a wording for it; a disabled one may give no pattern and record nothing, as with
    // the oversized script below.
    if (!p) {
        if (t->isEnabled() && t->lastError()) {
            EXPECT_FALSE(wordError(t->lastError()).empty());
        }
        return;
    }
    // The cap on frames is what ends a painting whose counts are eternal or huge; advance()
    // returning false ends the others.
    for (int i = 0; i < frames && p->advance(); ++i) p->paint();
}

// Each line has 8 bytes and opens a block that is never closed. Blanks fill the few bytes left, so
// the text has exactly the largest size that is still accepted.
TEST(HostileInput, nestedPaintLinesFillingTheLargestScriptStopAtTheDepthLimit) {
    std::string text = withPassport("");
    while (text.size() + 8 <= ScriptSource::kMaxTextBytes) text += "paint 1\n";
    while (text.size() < ScriptSource::kMaxTextBytes) text += " ";
    ASSERT_EQ(text.size(), ScriptSource::kMaxTextBytes);
    auto t = script(text);
    ASSERT_TRUE(t->isEnabled());
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    EXPECT_EQ(t->createPattern(buffer), nullptr);
    EXPECT_EQ(errorOf(*t).code, MessageId::kUnexpectedStatement);
    EXPECT_EQ(errorOf(*t).line, uint32_t(2 + Parser::kMaxBlockDepth + 1));
    EXPECT_EQ(errorOf(*t).word, "paint");
    EXPECT_EQ(wordError(t->lastError()), "Error in line 103: unexpected statement paint");
}

TEST(HostileInput, oneByteOverTheLimitGivesAnEmptyDisabledTemplate) {
    std::string text = withPassport("paint 1\ncolor red\nend\n");
    // The padding is one long comment after the last line feed, so the script itself stays valid
    // and its size alone disables the template.
    text += std::string(ScriptSource::kMaxTextBytes + 1 - text.size(), '#');
    auto t = script(text);
    EXPECT_FALSE(t->isEnabled());
    EXPECT_EQ(t->catalogNumber(), 0u);
    EXPECT_STREQ(t->title(), "");
    // The refusal leaves no error record, so a caller must look at isEnabled() to notice it.
    EXPECT_EQ(t->lastError(), nullptr);
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    EXPECT_EQ(t->createPattern(buffer), nullptr);
}

TEST(HostileInput, aNulEndsTheScript) {
    std::string text = withPassport("paint 1\ncolor red\nend\n");
    // The NUL is built with a count because the literal "\0" would append nothing.
    text += std::string(1, '\0') + "paint 1\nbroken\n";
    // Handed in as a C string, the text stops at the NUL: the broken block is never seen.
    auto t = script(text);
    DisplayBuffer buffer(Rect{0, 0, 8, 8});
    std::unique_ptr<Pattern> p(t->createPattern(buffer));
    ASSERT_NE(p, nullptr);
    int frames = 0;
    while (p->advance()) p->paint(), ++frames;
    // One frame is the whole of the first block; had the text after the NUL been read, the word
    // "broken" would have made the compilation fail.
    EXPECT_EQ(frames, 1);
}

TEST(HostileInput, longWordsAreSplitNotOverrun) {
    std::string w40(40, 'q');
    Compiled c = compile(withPassport("paint 1\n" + w40 + " " + w40 + "\nend\n"));
    EXPECT_EQ(c.ok, 0);
    EXPECT_EQ(c.error.code, MessageId::kUnexpectedStatement);
    // Only the first 31 of the 40 letters reach the error record, the same limit that number words
    // have.
    EXPECT_EQ(c.error.word, std::string(31, 'q'));
    // A 40-byte number word is read as its first 31 bytes and the rest as the next word.
    Compiled n = compile(withPassport("paint 1\npause " + std::string(40, '1') + "\nend\n"));
    // The number is 31 ones and the next word is the remaining 9; that surplus word after the
    // parameter of pause does not fail the compilation.
    EXPECT_EQ(n.ok, 1);
}

TEST(HostileInput, extremeNumbersEverywhere) {
    const char* values[] = {"random[-1e400:1e400]", "random[0:eternity]", "eternity", "-1e308", "1e-320",
                            "random[1e308:-1e308]", "-0", "4294967296"};
    // Each value is put in wherever x stands, and a random form is a separate word at each place,
    // so one script can hold many different draws of it.
    for (const char* v : values) {
        std::string x = v;
        std::string records = "energy " + x + " " + x + " " + x + "\nfrequency " + x + " 1 1\nphase " + x +
                              " 0 0\nquality " + x + " 1 1\ndivergence pyramid overflow\nangle " + x +
                              "\nfocus " + x + " " + x + "\noffset " + x + " 0\ntallness " + x +
                              "\nposition " + x + " " + x + "\nbias " + x + " " + x + "\ndistortion " + x + " " +
                              x + "\n";
        // Here the value goes only to some of the parameters, such as the first number of period
        // and the second of sub-period, while the others stay ordinary. The pyramid records above
        // take it in almost every line.
        std::string harmonic = "energy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality " + x +
                               " 1 1\ndivergence harmonic\nangle " + x + "\nfocus 0 0\noffset 0 " + x +
                               "\nperiod " + x + " 0\nsub-period 0 " + x + "\ndistortion " + x + " " + x +
                               "\nsaturation " + x + "\n";
        std::string fourier = "energy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\ndivergence fourier\n"
                              "angle 0\nfocus 0 0\noffset 0 0\nscale " + x + " 0\nsaturation " + x +
                              "\nmatrix 2 x 1\n" + x + " " + x + "\n";
        // The same scripts run with no scale, an endless one, a tiny one and a huge one, so
        // extreme parameters also meet extreme passport values. Eight values and four passports
        // make 32 scripts.
        for (const char* passport : {"", "scale eternity\nproportion eternity\n", "scale 1e-300\nproportion 1e-300\n",
                                     "scale 1e300\nproportion 1e300\n"}) {
            std::string text = std::string("catalog# 20\ntitle T\n") + passport + "paint 1\nattractor 3\n" + records +
                               "attractor 3\n" + harmonic + "attractor 3\n" + fourier + "sga 3 " + x +
                               "\nend\nscene 1\nfade-out 3\nmedian " + x + " 1 1\nswing " + x + " 1 1\nquality " +
                               x + " 1 1\nflash 3\ninitial-luminosity " + x + " 1 1\nfinish-luminosity " + x +
                               " 1 1\nmedian " + x + " 1 1\nswing " + x + " 1 1\nfront-quality " + x +
                               " 1 1\ntail-quality " + x + " 1 1\nend\n";
            // No result is expected beyond what exercise() checks, since some of these values may
            // be refused; 12 frames keep the 32 runs short.
            exercise(text, 12);
        }
    }
}

TEST(HostileInput, unterminatedAndBrokenForms) {
    const char* lines[] = {
        "paint random[", "paint random[0", "paint random[0:", "paint random[0:1", "paint random]:[",
        "paint [0:1]",   "paint random[[0:1]]", "paint 0x", "paint `", "paint -", "paint 1e", "set",
        "set x to random[0:1", "matrix 3 x", "divergence", "fade-out", "flash 1 backwards extra",
        "scene random[0:1]", "end end end", "#", "##########", "\t\t\t",
    };
    // Each form is tried outside any block, inside a paint block, inside a scene block, and as the
    // very last bytes of the text, where a reader looking for a line feed or a closing bracket
    // meets the end instead.
    for (const char* l : lines) {
        exercise(withPassport(std::string(l) + "\n"));
        exercise(withPassport(std::string("paint 1\n") + l + "\nend\n"));
        exercise(withPassport(std::string("scene 1\n") + l + "\nend\n"));
        exercise(withPassport(std::string(l)));  // without a final line feed
    }
}

TEST(HostileInput, randomBytes) {
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        size_t length = rng() % 600;
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            char c = char(rng() % 256);
            // A NUL would end the script early and leave the rest of the bytes untested, so it
            // becomes another control byte.
            text += c == '\0' ? '\x01' : c;
        }
        exercise(text);
        // Bytes without a passport rarely get as far as the compiler; the passport, and then the
        // open paint block, carry them into the parsing of statements.
        exercise(withPassport(text));
        exercise(withPassport("paint 1\n" + text));
    }
}

TEST(HostileInput, mutatedPaintings) {
    const std::string base = scripttest::fixture("script-every-statement.tbs");
    // An empty base would leave almost nothing to mutate, so the test stops here if the fixture
    // cannot be read.
    ASSERT_FALSE(base.empty());
    const char* tokens[] = {"paint 1\n", "end\n", "scene 2\n", " x ", "\n", "-", "#", " eternity", "random[",
                            "]", ":", "`", " 0 ", "matrix 100 x 100\n", "divergence fourier\n"};
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        std::string text = base;
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            // The extra 1 allows an insertion after the last byte. Erasing and overwriting check
            // `at` again, because no byte stands at that position.
            size_t at = rng() % (text.size() + 1);
            switch (rng() % 4) {
                case 0: text.insert(at, tokens[rng() % (sizeof tokens / sizeof tokens[0])]); break;
                case 1: if (at < text.size()) text.erase(at, 1 + rng() % 20); break;
                // The new byte lies between 1 and 255, so it is never a NUL that would cut the
                // script short.
                case 2: if (at < text.size()) text[at] = char(1 + rng() % 255); break;
                // Copies up to 79 bytes from elsewhere in the text, which can double block
                // openings or split records; substr stops at the end of the text by itself.
                case 3: text.insert(at, text.substr(rng() % text.size(), rng() % 80)); break;
            }
        }
        exercise(text, 80);
    }
}

}  // namespace
