// The painters and effects inside hand-built loop trees, run by both pattern
// variants over a display buffer: what the viewer sees frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "engine/AttractorPainter.h"
#include "engine/ClearTransition.h"
#include "engine/FadeOutTransition.h"
#include "engine/FillPainter.h"
#include "engine/FlashTransition.h"
#include "engine/Level1Pattern.h"
#include "engine/SGAPainter.h"
#include "engine/SgaMotion.h"
#include "engine/SuperLoop.h"
#include "engine/TransitionProxy.h"
#include "engine/TrivialLoop.h"
#include "engine/VoidTransition.h"
#include "tests/engine/EngineTestSupport.h"

using namespace enginetest;

namespace {

constexpr int32_t kW = 24, kH = 16;

enum class Variant { Gdi, DirectDraw };

// Both variants get the same target and the same two trees, so where a test expects different
// pixels it must branch on gdi(). The first tree draws the canvas and the second lays effects over
// it.
std::unique_ptr<Level1Pattern> makePattern(Variant v, Buffer& target, SuperLoop* paint, SuperLoop* scene) {
    if (v == Variant::Gdi) return std::make_unique<Level1PatternGDI>(nullptr, target, paint, scene);
    return std::make_unique<Level1PatternDD>(nullptr, target, paint, scene);
}

// Builds a loop of `count` passes over the children in list order, with room for 500 of them.
SuperLoop* block(uint32_t count, std::initializer_list<Loop*> children) {
    auto* b = new SuperLoop(count, 500);
    for (Loop* c : children) b->add(c);
    return b;
}

// A root of one pass holding the given top-level blocks.
SuperLoop* root(std::initializer_list<Loop*> blocks) { return block(1, blocks); }

// Fixed numbers, shared by each attractor built through attractor(). The expected canvases are
// drawn by a second, separate painter, so they match only while both painters get identical
// parameters.
const HarmonicParams kHarmonic{{0.4, 12, 8, 2, -1}, 5, 7, 1.2, 4, 9, 0.7, 1.0};
const ColorAnimation kRed{0.3, 1.5, 0.0, 1.0}, kGreen{0.2, 2.5, 1.0, 2.0}, kBlue{0.45, 0.7, 2.0, 0.5};

AttractorPainter* attractor(uint32_t length) {
    return new AttractorPainter(length, buildHarmonicMap(kW, kH, kHarmonic), kW, kH, kRed, kGreen, kBlue);
}

// The canvas an attractor has drawn from black after `iterations` frames.
std::vector<uint32_t> attractorCanvas(uint32_t iterations) {
    // Paints without step(), since only the number of paint() calls matters here. The painter's
    // own length is set to `iterations`, but callers compare the result with attractors of other
    // lengths.
    DisplayBuffer b(Rect{0, 0, kW, kH});
    std::unique_ptr<AttractorPainter> a(attractor(iterations));
    for (uint32_t i = 0; i < iterations; ++i) a->paint(b);
    return snapshot(b);
}

// A picture seen through a tone effect's row for frame f.
std::vector<uint32_t> through(const MatrixTransition& t, uint32_t f, const std::vector<uint32_t>& canvas) {
    // Looks up each colour byte in its own channel's table and puts the results back in place; the
    // top byte of the input is ignored. For 0xC864FF the indexes are 200 in red, 100 in green and
    // 255 in blue.
    std::vector<uint32_t> out;
    for (uint32_t c : canvas)
        out.push_back(uint32_t(t.redTable()->row(f)[(c >> 16) & 255]) << 16 |
                      uint32_t(t.greenTable()->row(f)[(c >> 8) & 255]) << 8 | t.blueTable()->row(f)[c & 255]);
    return out;
}

// Runs the pattern to its end (at most maxFrames), calling onFrame(frame number
// from 1, pattern) after each paint; answers the number of frames.
int run(Level1Pattern& p, DisplayBuffer& target, const std::function<void(int, Level1Pattern&)>& onFrame,
        int maxFrames = 100000) {
    int frame = 0;
    // The limit is tested first, so a run cut off by maxFrames makes no further advance() call and
    // the loop counters stay as the last frame left them. A fatal assertion inside onFrame leaves
    // only that callback; the run itself goes on.
    while (frame < maxFrames && p.advance()) {
        p.paint();
        target.present(PaintTarget{});
        onFrame(++frame, p);
    }
    return frame;
}

// Each test runs once per variant, and each run has its own fixture and therefore a new target.
class PatternPainters : public testing::TestWithParam<Variant> {
protected:
    Variant variant() const { return GetParam(); }
    bool gdi() const { return GetParam() == Variant::Gdi; }
    DisplayBuffer target{Rect{0, 0, kW, kH}};
};

INSTANTIATE_TEST_SUITE_P(BothVariants, PatternPainters, testing::Values(Variant::Gdi, Variant::DirectDraw),
                         [](const testing::TestParamInfo<Variant>& i) {
                             return std::string(i.param == Variant::Gdi ? "Gdi" : "DirectDraw");
                         });

TEST_P(PatternPainters, SgaRepeatedByItsBlockRunsThreeTimesTen) {
    auto* sga = new SGAPainter(10, 1);
    auto p = makePattern(variant(), target, root({block(3, {sga})}), root({}));
    std::vector<uint32_t> counts;
    const int frames = run(*p, target, [&](int, Level1Pattern& pat) {
        ASSERT_EQ(pat.currentPainter(), sga);
        counts.push_back(sga->count());
    });
    EXPECT_EQ(frames, 30);
    // The count is already 1 in a pass's first frame and 10 in its last: index 9 gives 10, and
    // index 10 gives 1 again because the block has reset the painter for its next pass.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(counts[size_t(i)], uint32_t(i % 10 + 1)) << i;
}

TEST_P(PatternPainters, EternalBlockRepeatsTheSameAttractorNode) {
    AttractorPainter* a = attractor(4);
    SuperLoop* eternal = block(Loop::kEternity, {a});
    auto p = makePattern(variant(), target, root({eternal}), root({}));
    const int frames = run(
        *p, target,
        [&](int frame, Level1Pattern& pat) {
            ASSERT_EQ(pat.currentPainter(), a);
            ASSERT_EQ(a->count(), uint32_t((frame - 1) % 4 + 1));
        },
        1000);
    EXPECT_EQ(frames, 1000);
    // 1000 frames of a 4-frame child are 250 passes, but the counter shows 249: the last pass has
    // used up its frames and is not counted until the walk moves on.
    EXPECT_EQ(eternal->counter(), 249u);
    EXPECT_EQ(snapshot(target), attractorCanvas(1000));  // the iterations simply go on from the canvas
}

TEST_P(PatternPainters, AttractorAloneRunsItsLengthThenEnds) {
    auto p = makePattern(variant(), target, root({block(1, {attractor(256)})}), root({}));
    // Drawn by an attractor of length 40, while the one in the pattern has length 256. The two
    // agree only because the picture depends on the iterations done and not on the length.
    const std::vector<uint32_t> after40 = attractorCanvas(40);
    const int frames = run(*p, target, [&](int frame, Level1Pattern&) {
        if (frame == 40) {
            EXPECT_EQ(snapshot(target), after40);
        }
    });
    EXPECT_EQ(frames, 256);
    // Asking again after the end must neither restart the pattern nor disturb the last picture,
    // which the next check compares.
    EXPECT_FALSE(p->advance());
    EXPECT_EQ(snapshot(target), attractorCanvas(256));
}

TEST_P(PatternPainters, ShowThenFadeOutOverAFinishedCanvas) {
    auto* fade = new FadeOutTransition(100, FadeChannel{0, 0, 0}, FadeChannel{50, 0.5, 0.05}, FadeChannel{0, 0, 0});
    // The attractor ends at frame 768, the pause lasts until 1436 and the fade takes the next 100
    // frames, which gives 1536. From frame 769 on no painter runs, so the fade works on a canvas
    // that no longer changes.
    auto p = makePattern(variant(), target, root({block(1, {attractor(768)})}),
                         root({block(1, {new TrivialLoop(1436), new TransitionProxy(fade, false)})}));
    const std::vector<uint32_t> finished = attractorCanvas(768);
    const int frames = run(*p, target, [&](int frame, Level1Pattern&) {
        if (frame >= 768 && frame <= 1436) {
            ASSERT_EQ(snapshot(target), finished) << frame;  // the finished canvas, unchanged
        } else if (frame > 1436) {
            // Frame 1437 uses row 0 and frame 1536 row 99, the last one. That row must turn this
            // canvas black, as the final check expects.
            ASSERT_EQ(snapshot(target), through(*fade, uint32_t(frame - 1437), finished)) << frame;
        }
    });
    EXPECT_EQ(frames, 1536);
    EXPECT_TRUE(allPixels(target, 0));
}

TEST_P(PatternPainters, ScreenFreezesTheViewWhileTheCanvasDevelops) {
    auto p = makePattern(variant(), target, root({block(1, {attractor(30)})}),
                         root({block(1, {new TrivialLoop(5), new TransitionProxy(new VoidTransition(10), false)})}));
    const std::vector<uint32_t> at5 = attractorCanvas(5), at16 = attractorCanvas(16);
    // Guards the test itself: if the canvas looked the same after 5 and 15 iterations, a view that
    // was not frozen would pass unnoticed.
    ASSERT_NE(at5, attractorCanvas(15));
    run(*p, target, [&](int frame, Level1Pattern&) {
        // The pause covers frames 1 to 5 and the effect frames 6 to 15, so the picture of frame 5
        // has to stay for ten more frames. The painter goes on underneath, and frame 16 therefore
        // shows 16 iterations, not 6.
        if (frame >= 5 && frame <= 15) {
            EXPECT_EQ(snapshot(target), at5) << frame;
        }
        // The first frame after the effect shows the canvas as it has developed meanwhile.
        if (frame == 16) {
            EXPECT_EQ(snapshot(target), at16);
        }
    });
}

TEST_P(PatternPainters, ShadeIsBlackForItsWholeLength) {
    auto p = makePattern(variant(), target, root({block(1, {attractor(300)})}),
                         root({block(1, {new TrivialLoop(20), new TransitionProxy(new ClearTransition(100), false)})}));
    run(*p, target, [&](int frame, Level1Pattern&) {
        // Shows that the canvas already has visible pixels before the effect starts, so the black
        // that follows can only come from the effect.
        if (frame == 20) {
            EXPECT_FALSE(allPixels(target, 0));
        }
        if (frame > 20 && frame <= 120) {
            ASSERT_TRUE(allPixels(target, 0)) << frame;
        }
        // The effect covered frames 21 to 120. The attractor lost no iteration meanwhile, so the
        // first uncovered frame shows 121 of them.
        if (frame == 121) {
            EXPECT_EQ(snapshot(target), attractorCanvas(121));
        }
    });
}

TEST_P(PatternPainters, ShadeThenShowDuringAPause) {
    // The paint scenario fills red, pauses 20 frames, then fills green; the
    // scene shades 5 frames, then shows.
    auto p = makePattern(variant(), target,
                         root({block(1, {new FillPainter(0xFF0000), new TrivialLoop(20), new FillPainter(0x00FF00)})}),
                         root({block(1, {new TransitionProxy(new ClearTransition(5), false), new TrivialLoop(30)})}));
    // Red is painted in frame 1 under the black, the pause takes frames 2 to 21, and green comes
    // in frame 22. The effect is over after frame 5, so nothing draws or covers from frame 6 to
    // 21, and that is where the variants differ.
    run(*p, target, [&](int frame, Level1Pattern&) {
        if (frame <= 5) {
            ASSERT_TRUE(allPixels(target, 0)) << frame;
        } else if (frame <= 21) {
            // Neither painter nor effect: GDI keeps the black view, DirectDraw shows the canvas.
            ASSERT_TRUE(allPixels(target, gdi() ? 0 : 0xFF0000)) << frame;
        } else if (frame == 22) {
            ASSERT_TRUE(allPixels(target, 0x00FF00));
        }
    });
    // From frame 22 on no effect runs, so the GDI variant ends with its canvas in the target
    // itself.
    if (gdi()) {
        EXPECT_TRUE(static_cast<Level1PatternGDI&>(*p).canvasInTarget());
    }
}

TEST_P(PatternPainters, AfterAFlashTheViewStaysAsItLeftItOnlyInGdi) {
    // The paint scenario is over after its one fill; the scene flashes, then shows.
    FlashChannel bright{1, 2, 4, 1, 0.2, 0.2};
    auto* flash = new FlashTransition(10, bright, bright, bright);
    auto p = makePattern(variant(), target, root({block(1, {new FillPainter(0x404040)})}),
                         root({block(1, {new TransitionProxy(flash, false), new TrivialLoop(5)})}));
    // The plain canvas is written out by hand because the flash already covers the view in the
    // frame in which the fill is painted; the target cannot supply it in both variants.
    const std::vector<uint32_t> canvas(size_t(kW * kH), 0x404040);
    const int frames = run(*p, target, [&](int frame, Level1Pattern&) {
        if (frame <= 10) {
            ASSERT_EQ(snapshot(target), through(*flash, uint32_t(frame - 1), canvas)) << frame;
        }
        if (frame > 10) {
            // With no painter running, GDI leaves the view of the last flash row, row 9, on
            // screen, while DirectDraw goes back to the untouched canvas. Doubling 0x40 gives the
            // 0x80 expected at the end.
            ASSERT_EQ(snapshot(target), gdi() ? through(*flash, 9, canvas) : canvas) << frame;
        }
    });
    EXPECT_EQ(frames, 15);
    EXPECT_TRUE(allPixels(target, gdi() ? 0x808080 : 0x404040));  // finish luminosity 2
}

TEST_P(PatternPainters, FlashOverADevelopingCanvas) {
    FlashChannel r{1, 0.3, 20, 1.5, 0.1, 0.1}, g{0.5, 1, 10, 0, 0.1, 0.1}, b{1, 0, 30, -0.5, 0.05, 0.2};
    auto* flash = new FlashTransition(40, r, g, b);
    auto p = makePattern(variant(), target, root({block(1, {attractor(60)})}),
                         root({block(1, {new TransitionProxy(flash, false)})}));
    run(*p, target, [&](int frame, Level1Pattern&) {
        if (frame <= 40) {
            // Painting comes before the effect within a frame: frame f shows the canvas after f
            // iterations through row f - 1. From frame 41 the painter is still drawing, so here
            // both variants return to the plain canvas.
            ASSERT_EQ(snapshot(target), through(*flash, uint32_t(frame - 1), attractorCanvas(uint32_t(frame))))
                << frame;
        } else {
            ASSERT_EQ(snapshot(target), attractorCanvas(uint32_t(frame))) << frame;
        }
    });
}

TEST_P(PatternPainters, BackwardsFadeOutIsAFadeIn) {
    auto* fade = new FadeOutTransition(200, FadeChannel{0, 0, 0}, FadeChannel{0, 0, 0}, FadeChannel{0, 0, 0});
    auto p = makePattern(variant(), target, root({block(1, {new FillPainter(0xC864FF), new TrivialLoop(300)})}),
                         root({block(1, {new TransitionProxy(fade, true)})}));
    const std::vector<uint32_t> canvas(size_t(kW * kH), 0xC864FF);
    const int frames = run(*p, target, [&](int frame, Level1Pattern&) {
        if (frame <= 200) {
            // Backwards, the rows run from 199 in frame 1 down to 0 in frame 200.
            ASSERT_EQ(snapshot(target), through(*fade, uint32_t(200 - frame), canvas)) << frame;
        }
    });
    EXPECT_EQ(frames, 301);
    // From frame 201 neither painter nor effect runs, and GDI then keeps the last view. The plain
    // colour is therefore reached there only if row 0 leaves it unchanged.
    EXPECT_TRUE(allPixels(target, 0xC864FF));
}

TEST_P(PatternPainters, RestartReplaysAnAttractorFrameForFrame) {
    auto p = makePattern(variant(), target,
                         root({block(2, {attractor(40), new TrivialLoop(3)}), block(1, {attractor(20)})}),
                         root({block(1, {new TrivialLoop(10), new TransitionProxy(new VoidTransition(4), false),
                                         new TransitionProxy(new FadeOutTransition(30, {10, 1, 0.1}, {0, 0, 0},
                                                                                   {5, -1, 0.3}),
                                                             false)})}));
    std::vector<std::vector<uint32_t>> first, second;
    const int a = run(*p, target, [&](int, Level1Pattern&) { first.push_back(snapshot(target)); });
    p->restart();
    EXPECT_TRUE(allPixels(target, 0));
    const int b = run(*p, target, [&](int, Level1Pattern&) { second.push_back(snapshot(target)); });
    // The painting tree is the longer one: two passes of 40 + 3 frames and then 20 make 106,
    // against 10 + 4 + 30 = 44 for the scene.
    EXPECT_EQ(a, 106);
    EXPECT_EQ(b, a);
    // Holds only if restart() puts back the loop counters, the effects and the canvas. An
    // attractor draws on top of what is there, so a leftover canvas would change each of its later
    // frames.
    EXPECT_TRUE(first == second);
}

TEST_P(PatternPainters, RestartDoesNotReplaySgaFrames) {
    auto p = makePattern(variant(), target, root({block(1, {new SGAPainter(5, 2)})}), root({}));
    std::vector<std::vector<uint32_t>> first, second;
    run(*p, target, [&](int, Level1Pattern&) { first.push_back(snapshot(target)); });
    p->restart();
    run(*p, target, [&](int, Level1Pattern&) { second.push_back(snapshot(target)); });
    ASSERT_EQ(first.size(), 5u);
    // The attractor replays because all its state lies in the tree and the canvas. The phases of
    // this painter lie outside both, so restart() does not bring them back.
    EXPECT_NE(first.front(), second.front());  // the motion is process-wide and went on
}

TEST_P(PatternPainters, TargetWithoutPixelsRunsItsFullLengthInvisibly) {
    NoPixels none;
    std::unique_ptr<Level1Pattern> p;
    // The attractor gets no map and a size of zero, and must still count its 5 frames.
    auto* paint = root({block(2, {new SGAPainter(7, 3), new AttractorPainter(5, nullptr, 0, 0, kRed, kGreen, kBlue)})});
    auto* scene = root({block(1, {new TransitionProxy(new ClearTransition(3), false),
                                  new TransitionProxy(new FadeOutTransition(20, {}, {}, {}), false)})});
    if (gdi()) {
        p = std::make_unique<Level1PatternGDI>(nullptr, none, paint, scene);
    } else {
        p = std::make_unique<Level1PatternDD>(nullptr, none, paint, scene);
    }
    int frames = 0;
    // Written out because run() needs a DisplayBuffer to present. Two passes of 7 + 5 frames give
    // 24, one more than the scene's 3 + 20.
    while (p->advance() && frames < 1000) {
        p->paint();
        ++frames;
    }
    EXPECT_EQ(frames, 24);
}

}  // namespace
