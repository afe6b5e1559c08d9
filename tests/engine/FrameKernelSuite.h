#pragma once
// Every variant of the frame loops that this build holds, each run against
// the plain loops where the processor runs it and reported as skipped where
// it does not; and the one choice of the loops that paint the frames. Built
// into the native engine tests and into the Windows module's test program,
// so that each build checks its own loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FrameKernels.h"
#include "tests/engine/GainFrames.h"
#include "tests/engine/KernelVariantFrames.h"

namespace framekernelsuite {

inline std::vector<size_t> variantIndices() {
    size_t count = 0;
    frameKernelVariants(count);
    std::vector<size_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(i);
    return out;
}

inline const FrameKernels& variant(size_t i) {
    size_t count = 0;
    return frameKernelVariants(count)[i];
}

// "AVX-512 VBMI" as "AVX512VBMI": test names are letters and digits.
inline std::string testName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name;
    for (const char* c = variant(info.param).name; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')) name += *c;
    return name;
}

class FrameKernelVariant : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        k = &variant(GetParam());
        if (!k->runs()) GTEST_SKIP() << "this processor does not run the " << k->name << " loops";
    }
    const FrameKernels* k = nullptr;
};

TEST_P(FrameKernelVariant, ToneLookUpSameAsPlain) {
    EXPECT_EQ(kernelframes::toneDifferences(k->name, k->toneLookUp), "");
}

TEST_P(FrameKernelVariant, ToneMultiplySameAsLookedUp) {
    if (!k->toneMultiply) GTEST_SKIP() << "the " << k->name << " loops look every tone row up";
    EXPECT_EQ(gainframes::differencesOf(kernelframes::VariantToneFrame{*k}), "");
}

TEST_P(FrameKernelVariant, AttractorLookUpSameAsPlain) {
    EXPECT_EQ(kernelframes::attractorLookUpDifferences(*k), "");
}

TEST_P(FrameKernelVariant, AttractorMultiplySameAsPlain) {
    if (!k->attractorMultiply) GTEST_SKIP() << "the " << k->name << " loops do not compute the attractor's rows";
    EXPECT_EQ(kernelframes::attractorMultiplyDifferences(*k), "");
}

TEST_P(FrameKernelVariant, AttractorWindowedSameAsPlain) {
    if (!k->attractorWindowed) GTEST_SKIP() << "the " << k->name << " loops make no windows of the map";
    EXPECT_EQ(kernelframes::attractorWindowedDifferences(*k), "");
}

INSTANTIATE_TEST_SUITE_P(Built, FrameKernelVariant, ::testing::ValuesIn(variantIndices()), testName);

// The frames are painted by the last variant of the table that the
// processor runs; the plain one runs everywhere. An x86 build holds AVX2,
// a 64-bit one VBMI too.
TEST(FrameKernels, FastestThatRunsPaints) {
    const std::vector<size_t> all = variantIndices();
    ASSERT_FALSE(all.empty());
    EXPECT_STREQ(variant(0).name, "plain");
    EXPECT_TRUE(variant(0).runs());
    size_t fastest = 0;
    std::string names;
    for (size_t i : all) {
        if (variant(i).runs()) fastest = i;
        names += std::string(variant(i).name) + ";";
    }
    EXPECT_EQ(&frameKernels(), &variant(fastest)) << names;
#if defined(__x86_64__)
    EXPECT_EQ(names, "plain;AVX2;AVX-512 VBMI;");
#elif defined(__i386__)
    EXPECT_EQ(names, "plain;AVX2;");
#endif
}

}  // namespace framekernelsuite
