/*
 * Runs a list of map and table recipes at several sizes, first with the baseline build selected
 * and then with each faster build up to the processor's fastest, and compares the results. Every
 * recipe returns a plain byte vector, so maps and gain tables pass through the same comparison.
 * The selected build is state outside the recipes: it has to be set before each one runs and is
 * reset after the last. An empty vector stands for a failed build, which the test rejects for the
 * baseline, as two failures would otherwise compare equal.
 */
#pragma once
// The map builders' per-processor builds (engine/VectorClones.h) against
// their baseline build, byte for byte: every map and table the same whichever
// build the processor takes. Sizes whose rows end in a part-filled run of
// pixels, down to a single pixel. The native engine tests and both Windows
// modules' tests run it, each on the builds its processor runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/DivergenceMap.h"
#include "engine/LuminosityTable.h"
#include "engine/VectorClones.h"

#if defined(TILBEX_VECTOR_BUILDS)
namespace {

struct BuildCase {
    const char* what;
    std::function<std::vector<uint8_t>(uint32_t w, uint32_t h)> make;
};

// Copies the w * h bytes out, so the result outlives the map. A null map becomes an empty vector.
std::vector<uint8_t> bytesOf(const DivergenceMap& map, uint32_t w, uint32_t h) {
    if (!map) return {};
    return std::vector<uint8_t>(map.get(), map.get() + size_t(w) * h);
}

std::vector<uint8_t> harmonic(const HarmonicParams& p, uint32_t w, uint32_t h) {
    return bytesOf(buildHarmonicMap(w, h, p), w, h);
}
std::vector<uint8_t> pyramid(const PyramidParams& p, uint32_t w, uint32_t h) {
    return bytesOf(buildPyramidMap(w, h, p), w, h);
}
std::vector<uint8_t> fourier(AffineParams a, double scaleH, double scaleV, bool overflow, double saturation,
                             int32_t mw, int32_t mh, uint32_t w, uint32_t h) {
    std::vector<double> m(size_t(mw) * mh);
    // A fixed matrix that fades with r + c and has zeros strewn in: r = 1, c = 2 gives 3 % 5 == 3
    // and so 0, while r = 0, c = 1 gives sin(0.7) / 1.5, about 0.43.
    for (int32_t r = 0; r < mh; ++r)
        for (int32_t c = 0; c < mw; ++c)
            m[size_t(r) * mw + c] = (r + c) % 5 == 3 ? 0.0 : std::sin(1.3 * r + 0.7 * c) / (1.0 + 0.5 * (r + c));
    // p only points into m, so m has to live until the map is built.
    const FourierParams p{a, scaleH, scaleV, overflow, saturation, mw, mh, m.data()};
    return bytesOf(buildFourierMap(w, h, p), w, h);
}
// A table's rows for gains across the clamp (below 0, within, beyond 255,
// not a number); one row per pixel of width, h ignored.
std::vector<uint8_t> gains(uint32_t w, uint32_t) {
    auto table = LuminosityTable::create(w);
    if (!table) return {};
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < w; ++i) {
        // Row 0 gets -1.11, row 3 gets 0 and row 6 is the first that is not a number. Gains pass
        // 255 from row 693 on (690 * 0.37 = 255.3), so only the width 1921 reaches them.
        const double gain = i % 7 == 6 ? std::numeric_limits<double>::quiet_NaN() : (double(i) - 3.0) * 0.37;
        table->setRowGain(i, gain);
        out.insert(out.end(), table->row(i), table->row(i) + 256);
        // Adds the low eight bits of the multiplier, which makes 257 bytes per row: a difference
        // reported at byte n lies in row n / 257, and remainder 256 means the multiplier.
        out.push_back(uint8_t(table->multiplier(i)));
    }
    return out;
}

const BuildCase kBuildCases[] = {
    {"harmonic, turned", [](uint32_t w, uint32_t h) {
         return harmonic({{0.4, 500, 300, 30, -20}, 110, 70, 1.3, 90, 60, 0.9, 1.0}, w, h); }},
    {"harmonic, upright, strong bends", [](uint32_t w, uint32_t h) {
         return harmonic({{0, 0, 0, 7, 3}, 23, 9, 12, 37, 11, -15, 2.3}, w, h); }},
    {"harmonic, arguments beyond the fast sine", [](uint32_t w, uint32_t h) {
         return harmonic({{0.3, 0, 0, 4e6, -3e6}, 50, 50, 1, 50, 50, 1, 1}, w, h); }},
    {"pyramid, upright rings", [](uint32_t w, uint32_t h) {
         return pyramid({{0, 10, 10, 30, 5}, 2.7, 300, 200, 0.9, 1.4, 3.3, 2.2, true}, w, h); }},
    {"pyramid, turned star", [](uint32_t w, uint32_t h) {
         return pyramid({{0.7, 100, 50, 0, 0}, 1.2, 200, 100, 1.5, 0.8, 0.6, 0.45, false}, w, h); }},
    {"pyramid, turned diamond in overflow", [](uint32_t w, uint32_t h) {
         return pyramid({{-0.3, 0, 0, 0, 0}, 2.5, 120, 40, 6, 11, 1, 1, true}, w, h); }},
    {"pyramid, turned ellipse by a power", [](uint32_t w, uint32_t h) {
         return pyramid({{-2.1, 300, 200, 40, 40}, 4.5, 500, 240, 0.7, 0.7, 2, 1.3, false}, w, h); }},
    {"pyramid, turned, undefined position", [](uint32_t w, uint32_t h) {
         return pyramid({{0.5, 0, 0, 0, 0}, 1.5, std::numeric_limits<double>::quiet_NaN(), 3, 1, 1, 2, 1, true},
                        w, h); }},
    {"fourier, turned 13 x 5, wrapping", [](uint32_t w, uint32_t h) {
         return fourier({-1.1, 0, 0, 0, 0}, 30, 70, true, 0.9, 13, 5, w, h); }},
    {"fourier, upright 9 x 7", [](uint32_t w, uint32_t h) {
         return fourier({0, 0, 0, 15, 25}, 50, 35, false, 0.3, 9, 7, w, h); }},
    {"gain rows", gains},
};

// 257 and 1921 are one more than a multiple of 64 (4 * 64 and 30 * 64), so runs of 8, 16, 32 or 64
// pixels all leave a single pixel over.
const uint32_t kBuildSizes[][2] = {{1, 1}, {7, 3}, {257, 5}, {1921, 61}};

// Sizes are compared first, which keeps the index valid in both vectors. An empty string means
// equal; otherwise a's value is named before b's.
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
    return "";
}

TEST(VectorBuilds, EveryBuildMakesTheBaselineBytes) {
    const int fastest = int(vectorClones::fastestBuild());
    if (fastest == vectorClones::kBaseline) GTEST_SKIP() << "this processor runs the baseline build only";
    // Indexed by build number, so the order must match the constants in vectorClones, and a
    // further build needs its name here.
    const char* names[] = {"baseline", "AVX2", "AVX-512"};
    for (const BuildCase& t : kBuildCases)
        for (const auto& size : kBuildSizes) {
            // Needed for every case and size, since the loop below leaves the fastest build
            // selected.
            vectorClones::useBuild(vectorClones::kBaseline);
            const std::vector<uint8_t> baseline = t.make(size[0], size[1]);
            ASSERT_FALSE(baseline.empty()) << t.what;
            // Slower builds are compared too, not just the one this processor would take.
            for (int build = vectorClones::kAvx2; build <= fastest; ++build) {
                vectorClones::useBuild(build);
                EXPECT_EQ("", firstDifference(t.make(size[0], size[1]), baseline))
                    << t.what << " at " << size[0] << "x" << size[1] << ", " << names[build] << " build";
            }
        }
    vectorClones::useBuild(-1);
}

}  // namespace
#endif
