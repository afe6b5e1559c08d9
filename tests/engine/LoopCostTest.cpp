// One frame of a loop tree, and a restart, must cost work bounded by the
// number of nodes in the tree, whatever the counts: a tree of eternal loops
// around empty blocks and zero-length leaves must not spin through its passes.
// The trees here count every isRunning and reset call of their nodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/Loop.h"
#include "engine/SuperLoop.h"

namespace {

struct Calls {
    uint64_t isRunning = 0;
    uint64_t reset = 0;
};
Calls gCalls;

class CountingLeaf : public Loop {
public:
    explicit CountingLeaf(uint32_t length) : length_(length) {}
    void reset() override {
        ++gCalls.reset;
        count_ = 0;
    }
    bool isRunning() override {
        ++gCalls.isRunning;
        return count_ < length_;
    }
    Loop* step() override {
        ++count_;
        return this;
    }

private:
    uint32_t length_;
    uint32_t count_ = 0;
};

class CountingBlock : public SuperLoop {
public:
    explicit CountingBlock(uint32_t iterations) : SuperLoop(iterations, 500) {}
    void reset() override {
        ++gCalls.reset;
        SuperLoop::reset();
    }
    bool isRunning() override {
        ++gCalls.isRunning;
        return SuperLoop::isRunning();
    }
};

constexpr uint32_t kEternity = Loop::kEternity;

struct Tree {
    CountingBlock root{1};
    uint64_t nodes = 1;

    CountingBlock* block(CountingBlock* parent, uint32_t iterations) {
        auto* b = new CountingBlock(iterations);
        parent->add(b);
        ++nodes;
        return b;
    }
    void leaves(CountingBlock* parent, uint32_t length, int n) {
        for (int i = 0; i < n; ++i) parent->add(new CountingLeaf(length)), ++nodes;
    }
};

struct Cost {
    uint64_t frames = 0;
    uint64_t worstFrame = 0;  // calls of isRunning and reset in one frame
    uint64_t restart = 0;
    bool ended = false;
};

Cost measure(Tree& tree, uint64_t maxFrames) {
    Cost cost;
    for (;;) {
        gCalls = Calls();
        bool running = tree.root.isRunning();
        if (running) tree.root.step();
        uint64_t calls = gCalls.isRunning + gCalls.reset;
        if (calls > cost.worstFrame) cost.worstFrame = calls;
        if (!running) {
            cost.ended = true;
            break;
        }
        if (++cost.frames == maxFrames) break;
    }
    gCalls = Calls();
    tree.root.reset();
    cost.restart = gCalls.isRunning + gCalls.reset;
    return cost;
}

// A frame asks each node isRunning and resets it about once: where the pass
// it is in ends or where the next pass begins (a node on the path to the
// current leaf both). The widest trees come to two calls per node.
void expectBounded(const Cost& cost, const Tree& tree) {
    EXPECT_LE(cost.worstFrame, 3 * tree.nodes + 4) << "nodes " << tree.nodes;
    EXPECT_LE(cost.restart, tree.nodes);
}

// 100 eternal blocks, one inside the other, each holding 60 empty leaves
// before and after the next block; the innermost holds only empty leaves,
// so that no pass of any of them has a frame.
TEST(LoopCost, DeepEternalBlocksWithoutFramesEndInTheFirstFrame) {
    Tree tree;
    CountingBlock* b = &tree.root;
    for (int depth = 0; depth < 100; ++depth) {
        CountingBlock* inner = tree.block(b, kEternity);
        tree.leaves(b, 0, 60);
        tree.leaves(inner, 0, 60);
        b = inner;
    }
    Cost cost = measure(tree, 10);
    EXPECT_TRUE(cost.ended);
    EXPECT_EQ(cost.frames, 0u);
    expectBounded(cost, tree);
}

// The same chain with one leaf of one frame at its bottom: every frame ends a
// pass of every block on the chain, and the next pass has to walk past the
// empty leaves again.
TEST(LoopCost, EveryFrameEndingAPassAtEveryLevelStaysLinear) {
    for (uint32_t iterations : {kEternity, 2u, 1u}) {
        SCOPED_TRACE(iterations);
        Tree tree;
        CountingBlock* b = &tree.root;
        for (int depth = 0; depth < 100; ++depth) {
            tree.leaves(b, 0, 30);
            CountingBlock* inner = tree.block(b, iterations);
            tree.leaves(b, 0, 30);
            // An empty eternal block on each side of the chain as well.
            tree.leaves(tree.block(b, kEternity), 0, 20);
            b = inner;
        }
        tree.leaves(b, 0, 40);
        tree.leaves(b, 1, 1);
        tree.leaves(b, 0, 40);
        Cost cost = measure(tree, 300);
        EXPECT_GT(cost.frames, 0u);
        expectBounded(cost, tree);
    }
}

// Wide: a block of 500 eternal blocks of 500 leaves, all empty but one leaf.
TEST(LoopCost, WideBlocksOfEmptyLeavesStayLinear) {
    for (int yielding : {-1, 0, 250, 499}) {
        SCOPED_TRACE(yielding);
        Tree tree;
        CountingBlock* top = tree.block(&tree.root, kEternity);
        for (int i = 0; i < 500; ++i) {
            CountingBlock* b = tree.block(top, kEternity);
            tree.leaves(b, i == yielding ? 1 : 0, 500);
        }
        Cost cost = measure(tree, 1000);
        EXPECT_EQ(cost.ended, yielding < 0);
        expectBounded(cost, tree);
    }
}

// Random trees of every shape the compiler can build: counts 0, 1, 2, 3 and
// eternity; leaves of 0, 1 or 2 frames.
TEST(LoopCost, RandomTreesStayLinear) {
    std::mt19937 rng(4242);
    const uint32_t counts[] = {0, 1, 2, 3, kEternity, kEternity};
    for (int round = 0; round < 300; ++round) {
        Tree tree;
        std::vector<std::pair<CountingBlock*, int>> open{{&tree.root, 0}};
        const int target = 20 + int(rng() % 600);
        while (tree.nodes < uint64_t(target)) {
            auto [parent, depth] = open[rng() % open.size()];
            if (depth < 100 && rng() % 3 == 0) {
                open.push_back({tree.block(parent, counts[rng() % 6]), depth + 1});
            } else {
                uint32_t length = rng() % 4 == 0 ? 1 + rng() % 2 : 0;
                tree.leaves(parent, length, 1);
            }
        }
        Cost cost = measure(tree, 400);
        SCOPED_TRACE(round);
        expectBounded(cost, tree);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
