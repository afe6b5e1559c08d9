// The shared random generator: the classic sequence, and draws from two
// threads at once that together take each number of that sequence once.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/Random.h"

namespace {

TEST(Random, TheSequenceOfTheLinearCongruentialGenerator) {
    Random::setState(1);
    for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(Random::next(), expected);
    Random::seedFromFileTime(0x0000000100000003ull);
    EXPECT_EQ(Random::state(), 2u);
}

TEST(Random, TwoThreadsShareOneSequence) {
    constexpr int kDraws = 20000;
    Random::setState(12345);
    std::vector<int> alone(2 * kDraws);
    for (int& n : alone) n = Random::next();

    Random::setState(12345);
    std::vector<int> first(kDraws), second(kDraws);
    std::thread other([&] {
        for (int& n : second) n = Random::next();
    });
    for (int& n : first) n = Random::next();
    other.join();

    std::vector<int> together(first);
    together.insert(together.end(), second.begin(), second.end());
    std::sort(together.begin(), together.end());
    std::sort(alone.begin(), alone.end());
    EXPECT_EQ(together, alone) << "a draw was lost or taken twice";
}

}  // namespace
