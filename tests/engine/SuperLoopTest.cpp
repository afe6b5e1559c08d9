/*
 * Walks hand-built loop trees and compares the frames they yield with the expected sequence. The
 * caller asks isRunning() before each step(), and a block resets its children so that they can run
 * again in its next pass. Transitions are driven through a proxy that picks the frame number. The
 * pattern tests run two trees side by side and last as long as the longer one.
 */
#include <gtest/gtest.h>

#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/FillPainter.h"
#include "engine/Level1Pattern.h"
#include "engine/SuperLoop.h"
#include "engine/TrivialLoop.h"
#include "engine/TransitionProxy.h"

namespace {

// Walks a root the way the pattern does and writes one letter per frame:
// F a fill painter, . a frame without a painter.
std::string run(SuperLoop& root, int maxFrames = 100) {
    std::string frames;
    // The frame limit is what ends a walk over an eternal loop.
    for (int i = 0; i < maxFrames && root.isRunning(); ++i) {
        Loop* leaf = root.step();
        frames += dynamic_cast<FillPainter*>(leaf) ? 'F' : '.';
    }
    return frames;
}

SuperLoop* block(uint32_t count) { return new SuperLoop(count, 500); }

TEST(SuperLoop, WorkedExampleTwoPassesOfFillAndPause) {
    SuperLoop root(1, 500);
    SuperLoop* b = block(2);
    b->add(new FillPainter(0xFF0000));
    b->add(new TrivialLoop(3));
    root.add(b);
    EXPECT_EQ(run(root), "F...F...");
    // A finished root stays finished without touching its children.
    EXPECT_FALSE(root.isRunning());
    EXPECT_FALSE(root.isRunning());
    EXPECT_EQ(root.current(), nullptr);
}

TEST(SuperLoop, ZeroLengthNodesTakeNoFrame) {
    SuperLoop root(1, 500);
    root.add(block(0));
    root.add(new TrivialLoop(0));
    SuperLoop* empty = block(5);
    root.add(empty);
    root.add(new FillPainter(1));
    // Nodes without frames have to be passed over inside one isRunning() call; a '.' before the F
    // would mean that one of them had taken a frame.
    EXPECT_EQ(run(root), "F");
}

TEST(SuperLoop, NestedLoopsAreResetAfterEachRun) {
    SuperLoop root(1, 500);
    SuperLoop* outer = block(2);
    SuperLoop* inner = block(3);
    inner->add(new FillPainter(1));
    outer->add(inner);
    root.add(outer);
    // 2 * 3 * 1 frames. If the inner block kept its finished state, the second outer pass would
    // add nothing and the result would be FFF.
    EXPECT_EQ(run(root), "FFFFFF");
}

TEST(SuperLoop, EmptyEternalLoopsEndWithoutStalling) {
    // Each of these would run 4294967295 empty passes one by one.
    SuperLoop root(1, 500);
    SuperLoop* a = block(Loop::kEternity);
    root.add(a);
    SuperLoop* b = block(Loop::kEternity);
    b->add(new TrivialLoop(0));
    SuperLoop* nested = block(Loop::kEternity);
    nested->add(block(Loop::kEternity));
    b->add(nested);
    root.add(b);
    root.add(new TrivialLoop(2));
    // A pass that yields no frame must end its loop, even if the only child is itself an eternal
    // loop. The two dots come from the last node alone.
    EXPECT_EQ(run(root), "..");
    EXPECT_EQ(a->counter(), 0u);  // reset by its parent when passed over
}

TEST(SuperLoop, EternalLoopWithAFrameKeepsRunning) {
    SuperLoop root(1, 500);
    SuperLoop* b = block(Loop::kEternity);
    b->add(new FillPainter(1));
    // A child of length zero must not make the pass count as empty, since the fill beside it does
    // yield a frame.
    b->add(new TrivialLoop(0));
    root.add(b);
    EXPECT_EQ(run(root, 1000), std::string(1000, 'F'));
    EXPECT_EQ(b->counter(), 999u);
}

TEST(SuperLoop, CapacityDiscardsExtraChildren) {
    SuperLoop root(1, 500);
    SuperLoop* b = block(1);
    for (int i = 0; i < 501; ++i) b->add(new TrivialLoop(1));
    EXPECT_EQ(b->size(), 500u);
    root.add(b);
    EXPECT_EQ(run(root, 1000).size(), 500u);
}

TEST(SuperLoop, ResetReplays) {
    SuperLoop root(1, 500);
    SuperLoop* b = block(2);
    b->add(new FillPainter(1));
    b->add(new TrivialLoop(1));
    root.add(b);
    // Stops in the middle of the second pass, so reset() has to put back both the pass counter and
    // the position among the children.
    EXPECT_EQ(run(root, 3), "F.F");
    root.reset();
    EXPECT_EQ(run(root), "F.F.");
}

// A transition that records the frame numbers it was given.
class Recorder : public Transition {
public:
    // The log must outlive the transition, which keeps only a pointer to it. The buffers are
    // ignored, so the test can pass the same one twice.
    explicit Recorder(uint32_t n, std::string* log) : Transition(n), log_(log) {}
    void apply(uint32_t f, Buffer&, Buffer&) override { *log_ += std::to_string(f) + ","; }

private:
    std::string* log_;
};

TEST(TransitionProxy, ForwardAndBackwardFrames) {
    DisplayBuffer t(Rect{0, 0, 2, 2});
    for (bool backwards : {false, true}) {
        std::string log;
        TransitionProxy p(new Recorder(4, &log), backwards);
        int frames = 0;
        while (p.isRunning() && frames < 10) {
            EXPECT_EQ(p.step(), &p);
            p.render(t, t);
            ++frames;
        }
        EXPECT_EQ(frames, 4);
        // Backwards, the frame number is length - 1 - i, so 4 frames run from 3 to 0. Each entry
        // takes two characters, hence the size of 8 that the extra render() must leave alone.
        EXPECT_EQ(log, backwards ? "3,2,1,0," : "0,1,2,3,");
        p.render(t, t);  // past the end: nothing
        EXPECT_EQ(log.size(), 8u);
    }
}

TEST(Level1Pattern, BothScenariosEmptyEndAtOnce) {
    DisplayBuffer t(Rect{0, 0, 4, 4});
    Level1PatternGDI gdi(nullptr, t, new SuperLoop(1, 500), new SuperLoop(1, 500));
    EXPECT_FALSE(gdi.advance());
    Level1PatternDD dd(nullptr, t, nullptr, nullptr);
    EXPECT_FALSE(dd.advance());
}

TEST(Level1Pattern, LastsAsLongAsTheLongerScenarioAndRestarts) {
    DisplayBuffer t(Rect{0, 0, 8, 8});
    auto* paint = new SuperLoop(1, 500);
    paint->add(new FillPainter(0x123456));
    auto* scene = new SuperLoop(1, 500);
    scene->add(new TrivialLoop(5));
    Level1PatternGDI p(nullptr, t, paint, scene);
    int frames = 0;
    while (p.advance()) {
        p.paint();
        ++frames;
    }
    // One frame of painting against five of the scene: the pattern goes on after its painter is
    // done, and the fill stays in the target.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(t.pixel(7, 7), 0x123456u);
    p.restart();
    EXPECT_EQ(t.pixel(7, 7), 0u);
    ASSERT_TRUE(p.advance());
    p.paint();
    EXPECT_EQ(t.pixel(0, 0), 0x123456u);
}

}  // namespace
