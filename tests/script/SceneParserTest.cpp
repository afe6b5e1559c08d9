// Scene blocks: the trees they build and every error they record.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/ClearTransition.h"
#include "engine/FadeOutTransition.h"
#include "engine/FlashTransition.h"
#include "engine/TransitionProxy.h"
#include "engine/TrivialLoop.h"
#include "engine/VoidTransition.h"
#include "script/MessageId.h"
#include "CompileSupport.h"

namespace {

using scripttest::compile;
using scripttest::Compiled;
using scripttest::withPassport;

// The parser wants these in exactly this order; the table further down swaps some of them to get
// an error.
const std::string kFadeRecords = "median 1 2 3\nswing 4 5 6\nquality 7 8 9\n";
const std::string kFlashRecords =
    "initial-luminosity 1 1 1\nfinish-luminosity 1 1 1\nmedian 10 10 10\nswing 1 1 1\n"
    "front-quality 1 1 1\ntail-quality 1 1 1\n";

// Null when the child is no SuperLoop, so a nested block can be told from a plain statement.
SuperLoop* block(const SuperLoop& parent, uint32_t i) { return dynamic_cast<SuperLoop*>(parent.child(i)); }

// Each transition sits inside a TransitionProxy, which carries the direction, so the effect has to
// be unwrapped before its type can be checked. A node that is no proxy gives null and leaves
// "backwards" untouched. A proxy around another effect also gives null, but with "backwards"
// already written.
template <typename T>
T* effectOf(Loop* node, bool& backwards) {
    auto* proxy = dynamic_cast<TransitionProxy*>(node);
    if (!proxy) return nullptr;
    backwards = proxy->backwards();
    return dynamic_cast<T*>(proxy->transition());
}

// The children follow the text: show 0, screen 1, shade 2, fade-out 3, flash 4 and the nested
// scene 5. The set takes no index, but it runs in time for "show q" inside the nested block to
// read 2.
TEST(SceneParser, buildsStatementsInOrder) {
    Compiled c = compile(withPassport(
        "scene 3\n"
        "show 1436\n"
        "screen 10\n"
        "shade eternally\n"
        "set q to 2\n"
        "fade-out 200 Backwards\n" + kFadeRecords +
        "flash 15000\n" + kFlashRecords +
        "scene 2\nshow q\nend\n"
        "end\n"));
    ASSERT_EQ(c.ok, 1) << c.error.code << " " << c.error.line << " " << c.error.word;
    EXPECT_EQ(c.paint->size(), 0u);
    ASSERT_EQ(c.scene->size(), 1u);
    SuperLoop* b = block(*c.scene, 0);
    EXPECT_EQ(b->iterations(), 3u);
    ASSERT_EQ(b->size(), 6u);
    auto* show = dynamic_cast<TrivialLoop*>(b->child(0));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->length(), 1436u);
    // Starts as true so that the first EXPECT_FALSE can pass only if effectOf really wrote to it.
    bool backwards = true;
    auto* screen = effectOf<VoidTransition>(b->child(1), backwards);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->length(), 10u);
    EXPECT_FALSE(backwards);
    auto* shade = effectOf<ClearTransition>(b->child(2), backwards);
    ASSERT_NE(shade, nullptr);
    // "eternally" gives the largest uint32_t, as "eternity" does for a paint count.
    EXPECT_EQ(shade->length(), 0xFFFFFFFFu);
    auto* fade = effectOf<FadeOutTransition>(b->child(3), backwards);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->length(), 200u);
    EXPECT_TRUE(backwards);
    auto* flash = effectOf<FlashTransition>(b->child(4), backwards);
    ASSERT_NE(flash, nullptr);
    // 15000 is the longest flash accepted, since 15001 is refused in the table.
    EXPECT_EQ(flash->length(), 15000u);
    // The fade before it left the variable true, so this shows that the direction belongs to each
    // effect and does not carry over.
    EXPECT_FALSE(backwards);
    SuperLoop* inner = block(*b, 5);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->iterations(), 2u);
    EXPECT_EQ(dynamic_cast<TrivialLoop*>(inner->child(0))->length(), 2u);
}

// Zero is the low end of the range of durations; -1 is refused below.
TEST(SceneParser, aFadeOutOfDuration0IsAccepted) {
    Compiled c = compile(withPassport("scene 1\nfade-out 0\n" + kFadeRecords + "end\n"));
    EXPECT_EQ(c.ok, 1);
}

// Scene and paint blocks go to separate lists, each in text order. The paint block between the two
// scenes therefore does not shift their indices.
TEST(SceneParser, severalTopLevelBlocksInTextOrder) {
    Compiled c = compile(withPassport("scene 1\nshow 1\nend\npaint 1\nend\nscene 2\nshade 1\nend\n"));
    ASSERT_EQ(c.ok, 1);
    ASSERT_EQ(c.scene->size(), 2u);
    EXPECT_EQ(block(*c.scene, 0)->iterations(), 1u);
    EXPECT_EQ(block(*c.scene, 1)->iterations(), 2u);
    EXPECT_EQ(c.paint->size(), 1u);
}

struct FailCase {
    const char* name;
    std::string body;  // after a two-line passport
    int32_t code;
    uint32_t line;
    const char* word;
};

// Has to share the namespace of FailCase for GoogleTest to find it; it prints the case name in
// place of raw bytes.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class SceneFailures : public ::testing::TestWithParam<FailCase> {};

// The last check makes sure that a failed compile hands out no scene, even if some statements had
// parsed.
TEST_P(SceneFailures, recordCodeLineAndWord) {
    const FailCase& f = GetParam();
    Compiled c = compile(withPassport(f.body));
    EXPECT_EQ(c.ok, 0) << f.name;
    EXPECT_EQ(c.error.code, f.code) << f.name;
    EXPECT_EQ(c.error.line, f.line) << f.name;
    EXPECT_EQ(c.error.word, f.word) << f.name;
    EXPECT_EQ(c.scene->size(), 0u) << f.name;
}

std::string fadeWith(const std::string& head, const std::string& records = kFadeRecords) {
    return "scene 1\n" + head + "\n" + records + "end\n";
}

std::string flashWith(const std::string& from, const std::string& to) {
    std::string r = kFlashRecords;
    r.replace(r.find(from), from.size(), to);
    return "scene 1\nflash 100\n" + r + "end\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneFailures,
    ::testing::Values(
        FailCase{"count missing", "scene\nend\n", 8707, 3, ""},
        FailCase{"show length bad", "scene 1\nshow long\nend\n", 8707, 4, "long"},
        FailCase{"screen length missing", "scene 1\nscreen\nend\n", 8707, 4, ""},
        FailCase{"shade length bad", "scene 1\nshade 1x\nend\n", 8707, 4, "1x"},
        FailCase{"fade duration missing", fadeWith("fade-out"), 8707, 4, ""},
        FailCase{"fade value bad", fadeWith("fade-out 10", "median 1 2 3\nswing 4 five 6\nquality 7 8 9\n"),
                 8707, 6, "five"},
        FailCase{"fade 15001", fadeWith("fade-out 15001"), 8711, 4, "15001"},
        FailCase{"fade eternity", fadeWith("fade-out eternity"), 8711, 4, "eternity"},
        FailCase{"fade -1", fadeWith("fade-out -1"), 8711, 4, "-1"},
        FailCase{"flash 15001", "scene 1\nflash 15001\n" + kFlashRecords + "end\n", 8711, 4, "15001"},
        FailCase{"fade junk after duration", fadeWith("fade-out 10 reversed"), 8709, 4, "reversed"},
        FailCase{"flash junk after duration", "scene 1\nflash 10 twice\n" + kFlashRecords + "end\n", 8709, 4,
                 "twice"},
        FailCase{"fade record out of order", fadeWith("fade-out 10", "swing 1 1 1\nmedian 1 1 1\nquality 1 1 1\n"),
                 8711, 5, "swing"},
        FailCase{"flash median before finish", flashWith("finish-luminosity 1 1 1\nmedian 10 10 10",
                                                         "median 10 10 10\nfinish-luminosity 1 1 1"),
                 8711, 6, "median"},
        FailCase{"fade ends before record", "scene 1\nfade-out 10\nmedian 1 1 1\n", 8712, 5, ""},
        FailCase{"flash ends before record", "scene 1\nflash 10\n\n", 8712, 5, ""},
        FailCase{"color inside scene", "scene 1\ncolor red\nend\n", 8709, 4, "color"},
        FailCase{"paint inside scene", "scene 1\npaint 1\nend\nend\n", 8709, 4, "paint"},
        FailCase{"pause inside scene", "scene 1\npause 1\nend\n", 8709, 4, "pause"},
        FailCase{"text ends inside", "scene 1\nshow 1\n", 8710, 4, ""},
        FailCase{"text ends inside nested", "scene 1\nscene 1\nend\n\n", 8710, 6, ""}),
    [](const ::testing::TestParamInfo<FailCase>& info) {
        // Characters that GoogleTest does not allow in a test name become underscores, so "fade
        // -1" turns into "fade__1". The results have to stay distinct.
        std::string n;
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum((unsigned char)*p) ? *p : '_';
        return n;
    });

// Scenes obey the same depth limit as paint blocks. The loop opens one block too many, and that
// opening, after two passport lines, is the one reported.
TEST(SceneParser, nestingIsBoundedWithACleanError) {
    std::string text = withPassport("");
    for (int i = 0; i <= Parser::kMaxBlockDepth; ++i) text += "scene 1\n";
    Compiled c = compile(text);
    EXPECT_EQ(c.ok, 0);
    EXPECT_EQ(c.error.code, MessageId::kUnexpectedStatement);
    EXPECT_EQ(c.error.line, uint32_t(2 + Parser::kMaxBlockDepth + 1));
    EXPECT_EQ(c.error.word, "scene");
}

}  // namespace
