// The engine's builders against the straightforward form of the same formulas
// (bench/StraightBuilders.h: one thread, every pixel with the library's sin,
// cos and pow). A pixel may differ only where the straightforward value lies
// within rounding of a truncation boundary, and such pixels must stay rare;
// where the engine evaluates term by term or splits an unturned map into
// column and row terms, the maps are the same byte for byte.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "bench/StraightBuilders.h"
#include "engine/ChannelTable.h"
#include "engine/DivergenceMap.h"
#include "engine/FastTrig.h"
#include "engine/LuminosityTable.h"
#include "engine/RowBands.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Comparison {
    uint64_t pixels = 0;
    uint64_t atBoundary = 0;  // different, but within rounding of a boundary
    uint64_t wrong = 0;       // different anywhere else
    std::string firstWrong;
};

// Whether x lies within `tolerance` of an integer: the truncation of such a
// value may go either way under a different order of operations.
bool nearBoundary(double x, double tolerance) {
    if (!std::isfinite(x)) return false;
    return std::fabs(x - std::nearbyint(x)) <= tolerance;
}

// Compares the engine's map with the straightforward one; `value(k, j)` is
// the straightforward real before truncation and `tolerance` the rounding
// allowed at that value.
template <typename Value>
Comparison compare(const DivergenceMap& engine, const DivergenceMap& plain, uint32_t w, uint32_t h, Value value,
                   double tolerance) {
    Comparison c;
    for (uint32_t j = 0; j < h; ++j)
        for (uint32_t k = 0; k < w; ++k) {
            ++c.pixels;
            const size_t i = size_t(j) * w + k;
            if (engine[i] == plain[i]) continue;
            const double x = value(double(k), double(j));
            if (nearBoundary(x, tolerance * (1.0 + std::fabs(x)))) {
                ++c.atBoundary;
            } else if (c.wrong++ == 0) {
                c.firstWrong = "(" + std::to_string(k) + ", " + std::to_string(j) + "): engine " +
                               std::to_string(engine[i]) + ", formula " + std::to_string(plain[i]) + " from " +
                               std::to_string(x);
            }
        }
    return c;
}

void expectClose(const Comparison& c, double share, const std::string& what) {
    EXPECT_EQ(c.wrong, 0u) << what << ": first at " << c.firstWrong;
    EXPECT_LE(double(c.atBoundary), share * double(c.pixels)) << what << ": " << c.atBoundary << " of " << c.pixels;
}

// Sizes with runs that do not fill up, and one large enough for several threads.
const uint32_t kSizes[][2] = {{257, 67}, {1031, 480}};

struct HarmonicCase {
    const char* what;
    HarmonicParams p;
    bool exact;  // the engine evaluates every pixel as the formula is written
};

TEST(BuilderEquivalence, HarmonicMatchesTheFormula) {
    const HarmonicCase cases[] = {
        {"turned", {{0.4, 500, 300, 30, -20}, 110, 70, 1.3, 90, 60, 0.9, 1.0}, false},
        {"upright, wrapping", {{0, 0, 0, 7, 3}, 23, 41, 2.5, 37, 19, -1.7, 2.3}, false},
        {"half turn, strong bends", {{3.14159, 200, 100, -50, 80}, 300, 9, 12, 250, 11, 15, 0.7}, false},
        {"periods below the minimum", {{0.2, 0, 0, 0, 0}, 0, -5, 1, 0, 0, 1, 1}, true},
        {"offsets far away", {{0.3, 0, 0, 1e12, -3e15}, 100, 100, 1, 100, 100, 1, 1}, true},
        {"infinite and undefined values", {{kNaN, kInf, 0, -kInf, 0}, kNaN, 40, kInf, 30, -kInf, kNaN, 1}, true},
        {"huge saturation", {{0.1, 0, 0, 0, 0}, 50, 50, 1, 50, 50, 1, 1e12}, true},
        {"infinite saturation", {{0.1, 0, 0, 0, 0}, 50, 50, 1, 50, 50, 1, kInf}, true},
    };
    for (const HarmonicCase& t : cases)
        for (const auto& size : kSizes) {
            SCOPED_TRACE(std::string(t.what) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            auto engine = buildHarmonicMap(size[0], size[1], t.p);
            auto plain = straight::harmonicMap(size[0], size[1], t.p);
            ASSERT_TRUE(engine && plain);
            straight::Harmonic form(t.p);
            const Comparison c = compare(engine, plain, size[0], size[1],
                                         [&](double k, double j) { return form.value(k, j); }, 1e-9);
            if (t.exact) {
                EXPECT_EQ(0, std::memcmp(engine.get(), plain.get(), size_t(size[0]) * size[1]));
            }
            expectClose(c, 1e-3, t.what);
        }
}

struct PyramidCase {
    const char* what;
    PyramidParams p;
    bool exact;
};

TEST(BuilderEquivalence, PyramidMatchesTheFormula) {
    const PyramidCase cases[] = {
        {"upright diamond", {{0, 0, 0, 0, 0}, 1, 120, 40, 2.55, 2.55, 1, 1, false}, true},
        {"upright rounded box, rings", {{0, 10, 10, 30, 5}, 2.7, 300, 200, 0.9, 1.4, 3.3, 2.2, true}, true},
        {"turned star", {{0.7, 100, 50, 0, 0}, 1.2, 200, 100, 1.5, 0.8, 0.6, 0.45, false}, false},
        {"turned ellipse, rings", {{-2.1, 300, 200, 40, 40}, 4.5, 500, 240, 0.7, 0.7, 2, 2, true}, false},
        {"tall", {{0.3, 0, 0, 0, 0}, 1e9, 300, 200, 1, 1, 1.5, 1.5, true}, true},
        {"infinite and undefined values", {{kNaN, 0, kInf, 0, 0}, 1.5, kNaN, -kInf, kInf, 1, kNaN, 1, true}, false},
        {"tiny distortions", {{0.5, 0, 0, 0, 0}, 1.0, 100, 100, 3, 3, 1e-7, 0, false}, false},
        // Most pixels lie beyond the reach of a side, some rows wholly.
        {"turned small peak", {{0.9, 0, 0, 0, 0}, 0.6, 600, 150, 9, 7, 1.7, 2.5, false}, false},
        {"turned small rings", {{-0.3, 0, 0, 0, 0}, 2.5, 120, 40, 6, 11, 0.7, 1.3, true}, false},
        {"turned, no tallness", {{0.6, 0, 0, 0, 0}, 0, 200, 100, 1, 1, 1.5, 2, true}, true},
        {"turned, a side of no reach", {{0.2, 0, 0, 0, 0}, 3, 200, 100, 2, 1, 1e-5, 0.8, false}, false},
    };
    for (const PyramidCase& t : cases)
        for (const auto& size : kSizes) {
            SCOPED_TRACE(std::string(t.what) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            auto engine = buildPyramidMap(size[0], size[1], t.p);
            auto plain = straight::pyramidMap(size[0], size[1], t.p);
            ASSERT_TRUE(engine && plain);
            straight::Pyramid form(t.p);
            const Comparison c = compare(engine, plain, size[0], size[1],
                                         [&](double k, double j) { return form.value(k, j); }, 1e-9);
            if (t.exact) {
                EXPECT_EQ(0, std::memcmp(engine.get(), plain.get(), size_t(size[0]) * size[1]));
            }
            expectClose(c, 1e-3, t.what);
        }
}

// A matrix whose harmonics fade with their order; `seed` varies the signs.
std::vector<double> matrix(int32_t w, int32_t h, double seed) {
    std::vector<double> m(size_t(w) * h);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            m[size_t(r) * w + c] = std::sin(seed + 1.3 * r + 0.7 * c) / (1.0 + 0.5 * (r + c));
    return m;
}

struct FourierCase {
    const char* what;
    AffineParams affine;
    double scaleH, scaleV;
    bool overflow;
    double saturation;
    int32_t w, h;
    bool exact;
};

TEST(BuilderEquivalence, FourierMatchesTheFormula) {
    const FourierCase cases[] = {
        {"turned 8 x 8", {0.35, 300, 200, 20, -10}, 60, 45, false, 0.4, 8, 8, false},
        {"turned 13 x 5, wrapping", {-1.1, 0, 0, 0, 0}, 30, 70, true, 0.9, 13, 5, false},
        {"turned 1 x 9", {2.0, 50, 50, 0, 0}, 40, 20, false, 1.5, 1, 9, false},
        {"turned 100 x 100", {0.2, 100, 100, 0, 0}, 90, 90, true, 0.05, 100, 100, false},
        {"upright 32 x 32", {0, 0, 0, 15, 25}, 50, 35, false, 0.3, 32, 32, true},
        {"upright 7 x 1, wrapping", {0, 0, 0, 0, 0}, 25, 25, true, 3, 7, 1, true},
        {"constant 1 x 1", {0.5, 0, 0, 0, 0}, 25, 25, false, 0.7, 1, 1, true},
        {"scales below the minimum", {0.4, 0, 0, 0, 0}, 0, -1, false, 0.5, 4, 4, true},
        {"offsets far away", {0.4, 0, 0, 1e13, 0}, 40, 40, true, 0.5, 4, 4, true},
        {"infinite and undefined values", {kInf, kNaN, 0, -kInf, 0}, kNaN, 40, true, 0.5, 3, 3, true},
        {"huge saturation", {0.3, 0, 0, 0, 0}, 40, 40, true, 1e15, 3, 3, true},
    };
    for (const FourierCase& t : cases) {
        const std::vector<double> m = matrix(t.w, t.h, t.w * 0.1 + t.h);
        const FourierParams p{t.affine, t.scaleH, t.scaleV, t.overflow, t.saturation, t.w, t.h, m.data()};
        double absoluteSum = 0.0;
        for (double e : m) absoluteSum += std::fabs(e);
        // The harmonics by recurrence carry a rounding that grows with their
        // order: tolerance relative to the largest value the sum can reach.
        const double tolerance = 1e-10 * (1.0 + absoluteSum * std::fabs(t.saturation) * 255.0);
        for (const auto& size : kSizes) {
            if (t.w * t.h > 1000 && size[0] > 500) continue;  // the formula takes long there
            SCOPED_TRACE(std::string(t.what) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            auto engine = buildFourierMap(size[0], size[1], p);
            auto plain = straight::fourierMap(size[0], size[1], p);
            ASSERT_TRUE(engine && plain);
            straight::Fourier form(p);
            const Comparison c = compare(engine, plain, size[0], size[1],
                                         [&](double k, double j) { return form.value(k, j); }, tolerance);
            if (t.exact) {
                EXPECT_EQ(0, std::memcmp(engine.get(), plain.get(), size_t(size[0]) * size[1]));
            }
            expectClose(c, 1e-3, t.what);
        }
    }
}

// However many threads build a map, and from however many threads at once,
// the map is the same.
TEST(BuilderEquivalence, ThreadsDoNotChangeTheMap) {
    const std::vector<double> m = matrix(12, 12, 0.5);
    const FourierParams fourier{{0.3, 0, 0, 0, 0}, 50, 60, true, 0.6, 12, 12, m.data()};
    const HarmonicParams harmonic{{0.4, 500, 300, 30, -20}, 110, 70, 1.3, 90, 60, 0.9, 1.0};
    const PyramidParams pyramid{{0.7, 100, 50, 0, 0}, 1.2, 200, 100, 1.5, 0.8, 0.6, 0.45, true};
    const uint32_t w = 800, h = 600;
    auto build = [&](int which) {
        return which == 0 ? buildFourierMap(w, h, fourier)
                          : which == 1 ? buildHarmonicMap(w, h, harmonic) : buildPyramidMap(w, h, pyramid);
    };
    DivergenceMap alone[3];
    RowBands::setThreadLimit(1);
    for (int which = 0; which < 3; ++which) alone[which] = build(which);
    RowBands::setThreadLimit(0);
    // Four compilations at once, each spreading its rows over the processors.
    DivergenceMap together[4][3];
    std::vector<std::thread> compilers;
    for (int n = 0; n < 4; ++n)
        compilers.emplace_back([&, n] {
            for (int which = 0; which < 3; ++which) together[n][which] = build((which + n) % 3);
        });
    for (std::thread& t : compilers) t.join();
    for (int n = 0; n < 4; ++n)
        for (int which = 0; which < 3; ++which) {
            const int kind = (which + n) % 3;
            ASSERT_TRUE(alone[kind] && together[n][which]);
            EXPECT_EQ(0, std::memcmp(alone[kind].get(), together[n][which].get(), size_t(w) * h)) << "kind " << kind;
        }
}

// A band that builds further maps (as a compilation inside a compilation
// would) neither deadlocks nor loses rows; a failing band fails the call.
TEST(RowBands, NestedCallsAndFailures) {
    std::vector<int> done(400, 0);
    const bool ok = RowBands::run(400, 1e6, [&](uint32_t first, uint32_t last) {
        for (uint32_t i = first; i < last; ++i) {
            auto inner = buildHarmonicMap(64, 64, HarmonicParams{{0, 0, 0, 0, 0}, 10, 10, 1, 10, 10, 1, 1});
            done[i] += inner ? 1 : 100;
        }
        return true;
    });
    EXPECT_TRUE(ok);
    for (int d : done) ASSERT_EQ(d, 1);
    EXPECT_FALSE(RowBands::run(100, 1e6, [](uint32_t first, uint32_t) { return first != 0; }));
    EXPECT_TRUE(RowBands::run(0, 1e6, [](uint32_t, uint32_t) { return false; }));
    EXPECT_GE(RowBands::threadLimit(), 1u);
}

TEST(BuilderEquivalence, ChannelTablesAreTheSame) {
    const ColorAnimation animations[] = {
        {0.7, 2.5, 0.4, 1.3}, {0, 1, 0, 1}, {1, 1, 0, 0}, {3, 0.1, -2, 5}, {kNaN, kInf, kNaN, -1}, {DBL_MAX, 7, 1e300, 0.5},
    };
    for (const ColorAnimation& a : animations) {
        auto engine = buildChannelTable(a);
        auto plain = straight::channelTable(a);
        ASSERT_TRUE(engine && plain);
        EXPECT_EQ(0, std::memcmp(engine->rows, plain->rows, sizeof engine->rows)) << a.energy << " " << a.frequency;
    }
}

TEST(BuilderEquivalence, GainRowsAreTheClampedProducts) {
    auto table = LuminosityTable::create(1);
    ASSERT_TRUE(table);
    const double gains[] = {0, 1, 0.5, 1.0 / 3.0, 6, 255.0 / 254.0, 1e-300, -1, -0.0, kNaN, kInf, -kInf, DBL_MAX, 0.999999999};
    for (double gain : gains) {
        table->setRowGain(0, gain);
        for (int v = 0; v < 256; ++v) ASSERT_EQ(table->row(0)[v], toByte(v * gain, ByteRule::Clamp)) << gain << " " << v;
    }
}

// The fast sine and cosine stay within two units in the last place of the
// library's, also next to multiples of pi/2, and refuse what they cannot take.
TEST(FastTrig, AgreesWithTheLibrary) {
    double worst = 0.0;
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state) / 4294967296.0;
    };
    for (int i = 0; i < 200000; ++i) {
        double x;
        switch (i % 3) {
        case 0: x = (next() * 2.0 - 1.0) * kFastTrigLimit; break;
        case 1: x = (next() * 2.0 - 1.0) * 10.0; break;
        default: x = std::round((next() * 2.0 - 1.0) * 40000.0) * 1.5707963267948966 + (next() - 0.5) * 1e-7; break;
        }
        double s, c;
        fastSinCos(x, s, c);
        ASSERT_EQ(s, fastSin(x));
        const double es = std::fabs(s - std::sin(x)), ec = std::fabs(c - std::cos(x));
        // Two units in the last place of a value below 1, or of sin x itself.
        ASSERT_LE(es, std::max(2.3e-16, 4.5e-16 * std::fabs(std::sin(x)))) << x;
        ASSERT_LE(ec, std::max(2.3e-16, 4.5e-16 * std::fabs(std::cos(x)))) << x;
        worst = std::max(worst, std::max(es, ec));
    }
    EXPECT_LT(worst, 2.3e-16);
    EXPECT_EQ(fastSin(0.0), 0.0);
    double s, c;
    fastSinCos(0.0, s, c);
    EXPECT_EQ(c, 1.0);
    for (double bad : {kNaN, kInf, -kInf, 1e300, kFastTrigLimit * 2}) {
        EXPECT_FALSE(fastTrigTakes(bad));
        EXPECT_EQ(fastTrigArgument(bad), 0.0);
    }
    EXPECT_TRUE(fastTrigTakes(-kFastTrigLimit));
}

}  // namespace
