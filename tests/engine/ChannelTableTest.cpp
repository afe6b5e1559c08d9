#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <cstring>

#include "engine/ChannelTable.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Entry {
    double amplitude;
    int v;
    int next;
};

TEST(CycleRow, KnownEntries) {
    const Entry entries[] = {
        // amplitude 0: the slowest cycle, steps of 2
        {0.0, 0, 2}, {0.0, 2, 4}, {0.0, 252, 254}, {0.0, 254, 255}, {0.0, 255, 253}, {0.0, 3, 1}, {0.0, 1, 0},
        {0.5, 100, 150}, {0.5, 101, 49}, {0.5, 0, 2}, {0.5, 200, 254}, {0.5, 5, 1},
        {0.5, 99, 49},   // trunc(49.5) = 49 is odd already
        {0.01, 100, 102},  // 101 is raised to the next even value
        // amplitudes above 1 make the fall immediate
        {1.0, 255, 1}, {3.0, 255, 1}, {3.0, 2, 8}, {DBL_MAX, 2, 254}, {DBL_MAX, 201, 1},
        // what no amplitude can be taken as 0
        {kNaN, 100, 102}, {kNaN, 101, 99},
    };
    for (const Entry& e : entries) {
        uint8_t row[256];
        buildCycleRow(e.amplitude, row);
        EXPECT_EQ(row[e.v], e.next) << "amplitude " << e.amplitude << " entry " << e.v;
    }
}

// Every row, whatever its amplitude, keeps the cycle: even values climb through
// even values to 254, then 255; odd values fall through odd values to 1, then 0.
void expectCycle(const uint8_t* row) {
    for (int v = 0; v < 256; ++v) {
        const int next = row[v];
        if (v == 254) {
            EXPECT_EQ(next, 255);
        } else if (v == 1) {
            EXPECT_EQ(next, 0);
        } else if (v % 2 == 0) {
            EXPECT_EQ(next % 2, 0) << v;
            EXPECT_GE(next, v + 2) << v;
        } else {
            EXPECT_EQ(next % 2, 1) << v;
            EXPECT_LE(next, v - 2) << v;
        }
    }
}

TEST(CycleRow, EveryAmplitudeKeepsTheCycle) {
    for (double a : {0.0, 0.001, 0.2, 0.5, 0.99, 1.0, 1.5, 100.0, DBL_MAX, kInf, kNaN}) {
        uint8_t row[256];
        buildCycleRow(a, row);
        SCOPED_TRACE(a);
        expectCycle(row);
    }
}

TEST(ChannelTable, EnergyZeroOrQualityZeroDrawsNoDesign) {
    // Energy 0: every row is the step-2 cycle. Quality 0: every row has amplitude = energy.
    uint8_t slow[256], flat[256];
    buildCycleRow(0.0, slow);
    buildCycleRow(0.3, flat);
    auto energyZero = buildChannelTable(ColorAnimation{0.0, 1.0, 0.0, 2.0});
    auto qualityZero = buildChannelTable(ColorAnimation{0.3, 3.0, 1.0, 0.0});
    ASSERT_TRUE(energyZero && qualityZero);
    for (int d = 0; d < 256; ++d) {
        EXPECT_EQ(0, std::memcmp(energyZero->rows[d], slow, 256)) << d;
        EXPECT_EQ(0, std::memcmp(qualityZero->rows[d], flat, 256)) << d;
    }
}

TEST(ChannelTable, FrequencyOneGrowsFromZeroToEnergy) {
    // Amplitude 0 at d = 0 and the full energy at d = 255.
    auto table = buildChannelTable(ColorAnimation{0.5, 1.0, 0.0, 1.0});
    ASSERT_TRUE(table);
    uint8_t zero[256], full[256];
    buildCycleRow(0.0, zero);
    buildCycleRow(0.5, full);
    EXPECT_EQ(0, std::memcmp(table->rows[0], zero, 256));
    EXPECT_EQ(0, std::memcmp(table->rows[255], full, 256));
    // In between the step grows with d: entry 100 climbs further in later rows.
    EXPECT_LT(table->rows[64][100], table->rows[192][100]);
    EXPECT_EQ(table->rows[255][100], 150);
    // Phase pi turns it around: full energy at d = 0.
    auto turned = buildChannelTable(ColorAnimation{0.5, 1.0, 3.141592653589793, 1.0});
    EXPECT_EQ(0, std::memcmp(turned->rows[0], full, 256));
}

TEST(ChannelTable, NegativeEnergyFrequencyQualityCountAsZero) {
    auto negative = buildChannelTable(ColorAnimation{-1.0, -2.0, 0.7, -3.0});
    auto zero = buildChannelTable(ColorAnimation{0.0, 0.0, 0.7, 0.0});
    ASSERT_TRUE(negative && zero);
    EXPECT_EQ(0, std::memcmp(negative.get(), zero.get(), sizeof(ChannelTable)));
    // Frequency and quality below 0 with some energy: amplitude = energy everywhere.
    auto flat = buildChannelTable(ColorAnimation{0.4, -5.0, 0.0, -1.0});
    uint8_t row[256];
    buildCycleRow(0.4, row);
    for (int d = 0; d < 256; ++d) EXPECT_EQ(0, std::memcmp(flat->rows[d], row, 256)) << d;
}

TEST(ChannelTable, ExtremeValuesGiveValidCycles) {
    const double extremes[] = {DBL_MAX, -DBL_MAX, kInf, -kInf, kNaN, 1e-300, 1e300};
    for (double e : extremes)
        for (int field = 0; field < 4; ++field) {
            ColorAnimation a{0.7, 2.0, 0.5, 1.5};
            double* fields[] = {&a.energy, &a.frequency, &a.phase, &a.quality};
            *fields[field] = e;
            auto table = buildChannelTable(a);
            ASSERT_TRUE(table);
            SCOPED_TRACE(testing::Message() << "field " << field << " = " << e);
            for (int d = 0; d < 256; d += 51) expectCycle(table->rows[d]);
        }
}

}  // namespace
