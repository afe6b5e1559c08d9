// The attractor's frame loop as it paints (the fastest this processor runs)
// against the same loop one pixel at a time, and that loop against the
// formula: every width (the runs of the fast forms and what is left over),
// bands of rows, rows with bytes beyond the pixels, the whole range of
// divergence values and channel values; tables of real painters (whose rows
// the multipliers compute) and tables with rows they cannot compute, looked
// up pixel by pixel. Each variant's own loops: FrameKernelsTest.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/AttractorRows.h"
#include "engine/AttractorWindows.h"
#include "engine/ChannelTable.h"
#include "engine/CycleMultipliers.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/KernelVariantFrames.h"

namespace {

using enginetest::scramble;

using kernelframes::painterTables;
using kernelframes::scrambledTables;

// A few frames of the loops that paint (in two bands, as a frame split over
// threads is painted) and of the plain one, on every canvas of the list: on
// scrambled maps, and with the tables' multipliers also on maps of runs by
// the map's windows, as the painter makes them.
void expectSameAsOnePixelAtATime(const std::vector<uint8_t>& tables, const CycleMultipliers* multipliers,
                                 const char* what) {
    EXPECT_EQ(kernelframes::attractorDifferences(tables, what,
                                                 [&](const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch,
                                                     int32_t first, int32_t last) {
                                                     attractorRows(tables.data(), multipliers, nullptr, map, bits,
                                                                   width, pitch, first, last);
                                                 }),
              "");
    if (!multipliers) return;
    EXPECT_EQ(kernelframes::attractorDifferences(
                  tables, what,
                  [&](const uint8_t* map, uint8_t* bits, int32_t width, int32_t pitch, int32_t first, int32_t last) {
                      const std::unique_ptr<AttractorWindows> windows =
                          last > 0 ? AttractorWindows::make(*multipliers, map, uint32_t(width), uint32_t(last))
                                   : nullptr;
                      attractorRows(tables.data(), multipliers, windows.get(), map, bits, width, pitch, first, last);
                  },
                  kernelframes::MapKind::Runs),
              "");
}

TEST(AttractorRows, SameAsOnePixelAtATime) {
    const std::vector<uint8_t> tables = scrambledTables();
    const int32_t width = 21, height = 6, pitch = width * 4 + 12;
    std::vector<uint8_t> map(size_t(width) * height);
    for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(scramble(uint32_t(i) + 99));
    std::vector<uint8_t> canvas(size_t(pitch) * height, 0xAB);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width * 4; ++x) canvas[size_t(y) * pitch + x] = uint8_t(scramble(uint32_t(y * 4096 + x)));
    std::vector<uint8_t> plain = canvas;
    attractorRowsPlain(tables.data(), map.data(), plain.data(), width, pitch, 0, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t k = 0; k < width; ++k) {
            const uint8_t* before = canvas.data() + size_t(y) * pitch + size_t(width - 1 - k) * 4;
            const uint8_t* after = plain.data() + size_t(y) * pitch + size_t(width - 1 - k) * 4;
            const uint8_t* row = tables.data() + size_t(map[size_t(y) * width + k]) * 768;
            ASSERT_EQ(after[0], row[before[0]]);
            ASSERT_EQ(after[1], row[256 + before[1]]);
            ASSERT_EQ(after[2], row[512 + before[2]]);
            ASSERT_EQ(after[3], 0);
        }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t g = width * 4; g < pitch; ++g) ASSERT_EQ(plain[size_t(y) * pitch + g], 0xAB);
    expectSameAsOnePixelAtATime(tables, nullptr, "scrambled tables");
}

// Tables of painters over the range of amplitudes: 0, the collection's
// small ones, amplitudes near 1 and beyond it, and the rounding cases of
// amplitudes that are fractions of small denominators (0.6 x 1/4 at 85).
TEST(AttractorRows, PaintersTablesByTheirMultipliersSameAsOnePixelAtATime) {
    for (const kernelframes::PainterCase& c : kernelframes::painterCases()) {
        const std::vector<uint8_t> tables = painterTables(c.blue, c.green, c.red);
        const std::unique_ptr<CycleMultipliers> m = findCycleMultipliers(tables.data());
        ASSERT_TRUE(m) << c.what;
        expectSameAsOnePixelAtATime(tables, m.get(), c.what);
    }
}

// Hand-made tables have no multipliers: every pixel is looked up one by one.
TEST(AttractorRows, RowsWithoutMultipliersLookedUp) {
    const std::vector<uint8_t> tables = scrambledTables();
    const std::unique_ptr<CycleMultipliers> m = findCycleMultipliers(tables.data());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rowsLookedUp, 256u);
    expectSameAsOnePixelAtATime(tables, m.get(), "scrambled tables with their multipliers");
    const uint8_t map[5] = {0, 1, 2, 255, 7};
    EXPECT_EQ(valuesLookedUp(*m, map, 5), 5u);
}

TEST(CycleMultipliers, FoundForRowsOfAmplitudesBelowOne) {
    struct Case {
        double amplitude;
        bool found;
    };
    // 0.15 = 3/20: 1.15 x 20 rounds to 23 but 1.15 x 100 to 114.99999999999999.
    const Case cases[] = {{0, true},     {1e-12, true},  {0.01, true},   {0.05, true},  {0.25, true},
                          {0.5, true},   {0.9, true},    {0.999, true},  {1.0, true},   {0.15, false},
                          {1.5, false},  {3.0, false},   {-0.5, false}};
    for (const Case& c : cases) {
        uint8_t row[256];
        buildCycleRow(c.amplitude, row);
        uint16_t m = 0;
        ASSERT_EQ(findCycleMultiplier(row, m), c.found) << c.amplitude;
        for (uint32_t v = 0; c.found && v < 256; ++v) ASSERT_EQ(cycleStep(v, m), row[v]) << c.amplitude << " " << v;
    }
    // Amplitudes that are no fraction of a small denominator nearly always have one.
    int missing = 0;
    for (int i = 0; i < 2000; ++i) {
        uint8_t row[256];
        buildCycleRow((scramble(uint32_t(i)) % 1000000) / 1000000.0 + 1e-7, row);
        uint16_t m = 0;
        missing += findCycleMultiplier(row, m) ? 0 : 1;
    }
    EXPECT_LE(missing, 20);
    uint8_t row[256];
    buildCycleRow(0.3, row);
    row[100] ^= 2;
    uint16_t m = 0;
    EXPECT_FALSE(findCycleMultiplier(row, m));
}

}  // namespace
