// Paint blocks: the trees they build and every error they record.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/AttractorPainter.h"
#include "engine/FillPainter.h"
#include "engine/SGAPainter.h"
#include "engine/TrivialLoop.h"
#include "script/EvaluateWord.h"
#include "script/MessageId.h"
#include "CompileSupport.h"

namespace {

using scripttest::compile;
using scripttest::Compiled;
using scripttest::harmonicRecords;
using scripttest::withPassport;

// Yields null when child i is not a SuperLoop, so a test that asserts on the result also checks
// the node's kind. Tests further down dereference it at once, where the statement in the script is
// known to be a block.
SuperLoop* block(const SuperLoop& parent, uint32_t i) { return dynamic_cast<SuperLoop*>(parent.child(i)); }

// One outer block holds one statement of each kind, and the child index follows the order in the
// text: color 0, pause 1, sga 2, nested paint 3, attractor 4. The set line stands between sga and
// the nested paint but takes no index.
TEST(PaintParser, buildsStatementsInOrder) {
    // The records after the attractor line belong to that statement, not to the block, so the last
    // "end" closes "paint 2". The earlier "end" closes the nested "paint eternity".
    Compiled c = compile(withPassport(
        "paint 2\n"
        "  color red\n"
        "  pause 3\n"
        "  sga 10 boxes\n"
        "  set x to 5\n"
        "  paint eternity\n"
        "    color 0x123456\n"
        "  end\n"
        "  attractor 256\n" +
        harmonicRecords() +
        "end\n"));
    // ASSERT rather than EXPECT, because the lines below walk the tree and a failed compile leaves
    // no block to walk.
    ASSERT_EQ(c.ok, 1) << c.error.code;
    ASSERT_EQ(c.paint->size(), 1u);
    EXPECT_EQ(c.scene->size(), 0u);
    SuperLoop* b = block(*c.paint, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->iterations(), 2u);
    // Capacity is the fixed room for statements, not the number written. The test with 501 pauses
    // meets the same 500.
    EXPECT_EQ(b->capacity(), 500u);
    ASSERT_EQ(b->size(), 5u);  // the set adds no node

    auto* fill = dynamic_cast<FillPainter*>(b->child(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->colour(), 0xFF0000u);
    auto* pause = dynamic_cast<TrivialLoop*>(b->child(1));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->length(), 3u);
    auto* sga = dynamic_cast<SGAPainter*>(b->child(2));
    ASSERT_NE(sga, nullptr);
    EXPECT_EQ(sga->length(), 10u);
    SuperLoop* inner = block(*b, 3);
    ASSERT_NE(inner, nullptr);
    // "eternity" as a count becomes the largest uint32_t, the same value that "paint -1" gives in
    // countsAndColoursInEveryNumberForm.
    EXPECT_EQ(inner->iterations(), 0xFFFFFFFFu);
    ASSERT_EQ(inner->size(), 1u);
    EXPECT_EQ(dynamic_cast<FillPainter*>(inner->child(0))->colour(), 0x123456u);
    auto* attractor = dynamic_cast<AttractorPainter*>(b->child(4));
    ASSERT_NE(attractor, nullptr);
    EXPECT_EQ(attractor->length(), 256u);
    EXPECT_EQ(attractor->mapWidth(), 64u);
    EXPECT_EQ(attractor->mapHeight(), 48u);
    // The map must exist as soon as compile returns, since nothing here runs the loop first.
    EXPECT_NE(attractor->map(), nullptr);

    // The set ran while the block was being parsed, so its variable can be read from the script
    // afterwards. The last argument is the length of the word, 1 for "x" and 5 for "after" further
    // down.
    EXPECT_EQ(evaluateWord(c.script.get(), "x", 1).real, 5.0);
}

// Outside a block, a stray "end", a set line and unknown words are skipped without an error,
// whereas inside a block an unknown word fails the compilation (see "unknown statement" in the
// table). Words after "end" or after the count are ignored too, and keywords match in either case.
TEST(PaintParser, topLevelBlocksFollowTextOrderAndOtherLinesArePassedOver) {
    Compiled c = compile(withPassport(
        "end\n"
        "set y to 1\n"
        "whatever words here\n"
        "paint 1\ncolor 1\nend trailing words\n"
        "\n# comment\n"
        "PAINT 3 extra\nColor 2\nEND\n"));
    ASSERT_EQ(c.ok, 1);
    ASSERT_EQ(c.paint->size(), 2u);
    // Counts 1 and 3 differ so that a swapped order would show.
    EXPECT_EQ(block(*c.paint, 0)->iterations(), 1u);
    EXPECT_EQ(block(*c.paint, 1)->iterations(), 3u);
    EXPECT_EQ(dynamic_cast<FillPainter*>(block(*c.paint, 1)->child(0))->colour(), 2u);
}

// The first three colours are one value in three spellings: 16776960 is 255 * 65536 + 255 * 256,
// which is 0xFFFF00, and yellow is the same. The random range has equal bounds, so its result is
// fixed at 5 and can be compared.
TEST(PaintParser, countsAndColoursInEveryNumberForm) {
    Compiled c = compile(withPassport(
        "paint -1\ncolor 16776960\ncolor 0xFFFF00\ncolor yellow\ncolor random[5:5]\npause 0\nend\n"
        "paint 0\nend\n"));
    ASSERT_EQ(c.ok, 1);
    SuperLoop* b = block(*c.paint, 0);
    EXPECT_EQ(b->iterations(), 0xFFFFFFFFu);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(dynamic_cast<FillPainter*>(b->child(i))->colour(), 0xFFFF00u);
    EXPECT_EQ(dynamic_cast<FillPainter*>(b->child(3))->colour(), 5u);
    // A count of 0 still makes a block node. It is not dropped and does not count as a missing
    // number.
    EXPECT_EQ(block(*c.paint, 1)->iterations(), 0u);
}

// A full block drops further statements without an error but keeps parsing. The set after the
// 501st pause still runs, "end" still closes the block, and the next top-level block still lands
// in the tree.
TEST(PaintParser, the501stStatementIsDiscardedAndTheBlockStillCompiles) {
    std::string body = "paint 1\n";
    // Each pause is as long as its position counted from 1, so child i should have length i + 1.
    // Child 499 having length 500 proves that the first 500 stayed and the last one was dropped.
    for (int i = 0; i < 501; ++i) body += "pause " + std::to_string(i + 1) + "\n";
    body += "set after to 9\nend\npaint 2\nend\n";
    Compiled c = compile(withPassport(body));
    ASSERT_EQ(c.ok, 1);
    SuperLoop* b = block(*c.paint, 0);
    ASSERT_EQ(b->size(), 500u);
    EXPECT_EQ(dynamic_cast<TrivialLoop*>(b->child(499))->length(), 500u);
    EXPECT_EQ(evaluateWord(c.script.get(), "after", 5).real, 9.0);
    EXPECT_EQ(c.paint->size(), 2u);
}

TEST(PaintParser, harmonicFollowedByOverflowIsAccepted) {
    std::string records = harmonicRecords();
    // 19 is the length of "divergence harmonic": 10 letters, a space and 8 letters. The
    // replacement keeps the rest of the line and the records after it.
    records.replace(records.find("divergence harmonic"), 19, "divergence harmonic overflow");
    Compiled c = compile(withPassport("paint 1\nattractor 1\n" + records + "end\n"));
    EXPECT_EQ(c.ok, 1) << c.error.code << " " << c.error.word;
}

// Blank and comment lines may stand between the attractor line and its first record as well as
// between records. Matrix rows are stricter: there a blank line counts as a row with its numbers
// missing.
TEST(PaintParser, recordsSkipBlankAndCommentLinesAndIgnoreCase) {
    Compiled c = compile(withPassport(
        "paint 1\nattractor 1\n\n"
        "ENERGY 1 1 1\n  # between records\n\nFrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
        "divergence PYRAMID Overflow\nangle 30`\nfocus 0 0\noffset 0 0\ntallness 2\nposition 1 1\n"
        "bias 0 0\ndistortion 1 1\nend\n"));
    EXPECT_EQ(c.ok, 1) << c.error.code << " " << c.error.word;
}

// The matrix record takes as many following lines as its height, here two. The parser must have
// consumed both rows for "end" to be seen as the close of the block.
TEST(PaintParser, fourierWithItsMatrix) {
    Compiled c = compile(withPassport(
        "paint 1\nattractor 1\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
        "divergence fourier overflow\nangle 0\nfocus 0 0\noffset 0 0\nscale 10 10\nsaturation 1\n"
        "matrix 2 x 2\n1 0\n0 1\nend\n"));
    EXPECT_EQ(c.ok, 1) << c.error.code << " " << c.error.word;
}

struct FailCase {
    const char* name;
    std::string body;  // after a two-line passport
    int32_t code;
    uint32_t line;     // in the whole script
    // Empty when there was no word to blame, as when a number is missing or the text has ended.
    const char* word;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class PaintFailures : public ::testing::TestWithParam<FailCase> {};

// Besides the error itself, this checks that a failed compile leaves no block behind, even where
// the failure comes after statements that parsed well.
TEST_P(PaintFailures, recordCodeLineAndWord) {
    const FailCase& f = GetParam();
    Compiled c = compile(withPassport(f.body));
    EXPECT_EQ(c.ok, 0) << f.name;
    EXPECT_EQ(c.error.code, f.code) << f.name;
    EXPECT_EQ(c.error.line, f.line) << f.name;
    EXPECT_EQ(c.error.word, f.word) << f.name;
    EXPECT_EQ(c.paint->size(), 0u) << f.name;
}

const std::string kAttractorHead = "paint 1\nattractor 10\n";  // lines 3 and 4

std::string attractorWith(const std::string& from, const std::string& to) {
    std::string r = harmonicRecords();
    r.replace(r.find(from), from.size(), to);
    return kAttractorHead + r + "end\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaintFailures,
    ::testing::Values(
        FailCase{"count missing", "paint\nend\n", 8707, 3, ""},
        FailCase{"count not a number", "paint many\nend\n", 8707, 3, "many"},
        FailCase{"pause length missing", "paint 1\npause\nend\n", 8707, 4, ""},
        FailCase{"colour not a number", "paint 1\ncolor purple\nend\n", 8707, 4, "purple"},
        FailCase{"sga code missing", "paint 1\nsga 10\nend\n", 8707, 4, ""},
        FailCase{"attractor length bad", "paint 1\nattractor long\nend\n", 8707, 4, "long"},
        FailCase{"attractor value bad", attractorWith("energy 1 1 1", "energy 1 1 x"), 8707, 5, "x"},
        FailCase{"attractor value missing", attractorWith("quality 1 1 1", "quality 1 1"), 8707, 8, ""},
        FailCase{"divergence value bad", attractorWith("focus 0 0", "focus 0 y"), 8707, 11, "y"},
        FailCase{"unknown statement", "paint 1\nfill red\nend\n", 8709, 4, "fill"},
        FailCase{"scene inside paint", "paint 1\nscene 1\nend\nend\n", 8709, 4, "scene"},
        FailCase{"show inside paint", "paint 1\nshow 5\nend\n", 8709, 4, "show"},
        FailCase{"text ends inside", "paint 1\ncolor red\n\n", 8710, 5, ""},
        FailCase{"text ends inside nested", "paint 1\npaint 2\nend\n", 8710, 5, ""},
        FailCase{"record out of order", attractorWith("energy 1 1 1\nfrequency 1 1 1", "frequency 1 1 1\nenergy 1 1 1"),
                 8711, 5, "frequency"},
        FailCase{"record misnamed", attractorWith("phase 0 0 0", "phaze 0 0 0"), 8711, 7, "phaze"},
        FailCase{"divergence misnamed", attractorWith("divergence harmonic", "divergent harmonic"), 8711, 9,
                 "divergent"},
        FailCase{"divergence record misnamed", attractorWith("sub-period", "subperiod"), 8711, 14, "subperiod"},
        FailCase{"text ends before record", kAttractorHead + "energy 1 1 1\nfrequency 1 1 1\n", 8712, 6, ""},
        FailCase{"text ends before divergence record", kAttractorHead +
                     "energy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\ndivergence pyramid\nangle 0\n",
                 8712, 10, ""},
        FailCase{"no kind", attractorWith("divergence harmonic", "divergence"), 8712, 9, ""},
        FailCase{"no kind, a comment", attractorWith("divergence harmonic", "divergence # later"), 8712, 9, ""},
        FailCase{"unknown kind", attractorWith("divergence harmonic", "divergence spiral"), 8711, 9, "spiral"},
        FailCase{"fourier junk", attractorWith("divergence harmonic", "divergence fourier wrap"), 8709, 9, "wrap"},
        FailCase{"pyramid junk", attractorWith("divergence harmonic", "divergence pyramid 1"), 8709, 9, "1"},
        FailCase{"matrix width", kAttractorHead + "energy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
                     "divergence fourier\nangle 0\nfocus 0 0\noffset 0 0\nscale 1 1\nsaturation 1\n"
                     "matrix 0 x 1\n0\nend\n",
                 8711, 15, "0"},
        FailCase{"matrix rows missing", kAttractorHead + "energy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
                     "divergence fourier\nangle 0\nfocus 0 0\noffset 0 0\nscale 1 1\nsaturation 1\n"
                     "matrix 1 x 3\n0\n0\n",
                 8712, 17, ""},
        FailCase{"matrix record missing", kAttractorHead + "energy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\n"
                     "divergence fourier\nangle 0\nfocus 0 0\noffset 0 0\nscale 1 1\nsaturation 1\nend\n",
                 8711, 15, "end"}),
    [](const ::testing::TestParamInfo<FailCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, and the names
        // must be unique. "no kind, a comment" becomes "no_kind__a_comment", so two case names
        // must not differ in punctuation alone. The cast is needed because isalnum is undefined
        // for negative char values.
        std::string n;
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum((unsigned char)*p) ? *p : '_';
        return n;
    });

TEST(PaintParser, aBlockLeftOpenAtTheEndOfA20LineScriptReportsLine20) {
    std::string text = withPassport("paint 1\n");
    for (int line = 4; line <= 20; ++line) text += "pause 1\n";
    Compiled c = compile(text);
    EXPECT_EQ(c.ok, 0);
    EXPECT_EQ(c.error.code, MessageId::kEndOfLoopMissed);
    EXPECT_EQ(c.error.line, 20u);
    EXPECT_EQ(c.error.word, "");
}

// The two numbers given to compile are the size of the target. With a zero or negative side the
// compile fails at the attractor but leaves code 0, so a caller has to look at ok and cannot rely
// on the error alone. The first block has no attractor and is no obstacle.
TEST(PaintParser, aTargetWithoutAreaFailsAtTheFirstAttractorWithoutARecord) {
    std::string text = withPassport("paint 1\ncolor red\nend\npaint 1\nattractor 1\n" + harmonicRecords() + "end\n");
    Compiled zero = compile(text, 0, 48);
    EXPECT_EQ(zero.ok, 0);
    EXPECT_EQ(zero.error.code, 0);
    Compiled negative = compile(text, -5, 10);
    EXPECT_EQ(negative.ok, 0);
    EXPECT_EQ(negative.error.code, 0);
    // Without an attractor the same buffer compiles.
    EXPECT_EQ(compile(withPassport("paint 1\ncolor red\nend\n"), 0, 0).ok, 1);
}

// Exactly kMaxBlockDepth open blocks are accepted, and one more is refused at its own "paint"
// line.
TEST(PaintParser, nestingIsBoundedWithACleanError) {
    const int limit = Parser::kMaxBlockDepth;
    std::string ok = withPassport("");
    for (int i = 0; i < limit; ++i) ok += "paint 1\n";
    ok += "color red\n";
    for (int i = 0; i < limit; ++i) ok += "end\n";
    Compiled deep = compile(ok);
    EXPECT_EQ(deep.ok, 1);

    std::string tooDeep = withPassport("");
    // The "<=" writes limit + 1 openings. No "end" is needed: the refusal comes before the text
    // runs out, so the code is the one for an unexpected statement and not for a missing end.
    for (int i = 0; i <= limit; ++i) tooDeep += "paint 1\n";
    Compiled c = compile(tooDeep);
    EXPECT_EQ(c.ok, 0);
    EXPECT_EQ(c.error.code, MessageId::kUnexpectedStatement);
    // Two passport lines plus limit + 1 openings, the last of which is the offender.
    EXPECT_EQ(c.error.line, uint32_t(2 + limit + 1));
    EXPECT_EQ(c.error.word, "paint");
}

// A set takes effect while the text is being parsed, which is why "color z" on the next line can
// use it. The second block fails at "bad", yet w keeps its value: a failure discards the blocks
// but does not undo variables.
TEST(PaintParser, aSetInsideABlockRunsAtEveryCompilationAndSurvivesAFailure) {
    Compiled c = compile(withPassport("paint 1\nset z to 4\ncolor z\nend\npaint 1\nset w to 2\nbad\nend\n"));
    EXPECT_EQ(c.ok, 0);
    EXPECT_EQ(evaluateWord(c.script.get(), "z", 1).real, 4.0);
    EXPECT_EQ(evaluateWord(c.script.get(), "w", 1).real, 2.0);
}

// The line "paint 1" is read twice. The passport pass joins it to the notes because of the hyphen,
// and the compile still finds it at the start of a line and opens a block. The passport is written
// out here because the notes must stand directly before the paint line.
TEST(PaintParser, aNotesContinuationBeginningWithPaintOpensABlock) {
    Compiled c = compile("catalog# 20\ntitle T\nnotes see-\npaint 1\ncolor red\nend\n");
    EXPECT_STREQ(c.script->notes(), "see paint 1");
    ASSERT_EQ(c.ok, 1);
    EXPECT_EQ(c.paint->size(), 1u);
}

}  // namespace
