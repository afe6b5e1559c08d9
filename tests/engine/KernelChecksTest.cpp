// The frame loops' preconditions stop a checked build (the sanitizer
// presets) at the call that breaks one, in every variant this processor
// runs, before a loop reads or writes outside the canvas; elsewhere they are
// compiled away.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/AttractorWindows.h"
#include "engine/CycleMultipliers.h"
#include "engine/FrameKernels.h"
#include "engine/KernelChecks.h"
#include "tests/engine/KernelVariantFrames.h"

namespace {

// Each call here breaks one precondition and keeps the other arguments valid, so a death can be
// put down to the rule its text names. The buffers are larger than the frames need.
TEST(KernelChecks, BrokenPreconditionsStopTheCall) {
    if (!kKernelChecks) GTEST_SKIP() << "the frame loops' preconditions are checked in the sanitizer builds";
    // A row is 20 * 4 = 80 bytes, so the pitch - 4 passed below is 76 and makes neighbouring rows
    // overlap by one pixel.
    const int32_t width = 20, height = 4, pitch = width * 4;
    std::vector<uint8_t> from(size_t(pitch) * height * 2, 1), to(from.size(), 0);
    const kernelframes::ToneRowSet rows = kernelframes::toneRowSet();
    const ToneGains gains{65536, 32768, 0};  // in every multiplying loop's range
    // painterTables returns an empty vector when a channel's table can't be built, so this is
    // asserted before its data is handed to findCycleMultipliers.
    const std::vector<uint8_t> tables = kernelframes::painterTables({0.6, 1, 0, 1}, {0.4, 2, 1, 1.5}, {0.9, 0.5, 2, 0.7});
    ASSERT_FALSE(tables.empty());
    const std::unique_ptr<CycleMultipliers> m = findCycleMultipliers(tables.data());
    ASSERT_TRUE(m);
    std::vector<uint8_t> map(size_t(width) * height, 3);
    // Windows need whole runs of 64 pixels: made for a map of 64 x height.
    std::vector<uint8_t> runMap(size_t(64) * height, 3);
    const std::unique_ptr<AttractorWindows> windows = AttractorWindows::make(*m, runMap.data(), 64, height);
    ASSERT_TRUE(windows);
    size_t count = 0;
    const FrameKernels* variants = frameKernelVariants(count);
    for (size_t v = 0; v < count; ++v) {
        const FrameKernels& k = variants[v];
        // A variant this processor can't run would die of an illegal instruction instead of the
        // expected message.
        if (!k.runs()) continue;
        // The call is kept as a function so that building the list runs nothing; it executes
        // inside the death test.
        struct Call {
            const char* what;
            std::function<void()> run;
        };
        // The lambdas capture by reference, so the list must be used within this pass of the loop,
        // while k is alive. The call of no pixels also passes a pitch of 0, which is not less than
        // its row of 0 bytes, leaving the width as what is wrong.
        std::vector<Call> calls = {
            {"tone rows closer than a row", [&] { k.toneLookUp(from.data(), to.data(), width, height, pitch - 4,
                                                               rows.red, rows.green, rows.blue); }},
            {"tone rows of no pixels", [&] { k.toneLookUp(from.data(), to.data(), 0, height, 0, rows.red, rows.green,
                                                          rows.blue); }},
            {"attractor rows closer than a row", [&] { k.attractorLookUp(tables.data(), map.data(), to.data(), width,
                                                                         pitch - 4, 0, height); }},
            {"attractor band ending before it starts", [&] { k.attractorLookUp(tables.data(), map.data(), to.data(),
                                                                               width, pitch, 3, 2); }},
            {"attractor band before the first row", [&] { k.attractorLookUp(tables.data(), map.data(), to.data(),
                                                                            width, pitch, -1, 2); }},
        };
        // The multiplying and windowed loops are optional: a variant without one holds null there,
        // and calling it would crash without the message.
        if (k.toneMultiply)
            calls.push_back({"multiplied tone rows closer than a row", [&] {
                                 k.toneMultiply(from.data(), to.data(), width, height, pitch - 4, rows.red,
                                                rows.green, rows.blue, gains);
                             }});
        if (k.attractorMultiply)
            calls.push_back({"computed attractor rows closer than a row", [&] {
                                 k.attractorMultiply(tables.data(), *m, map.data(), to.data(), width, pitch - 4, 0,
                                                     height);
                             }});
        if (k.attractorWindowed) {
            // The windows were made for rows of 64 pixels and the call paints 20, with a map and
            // pitch that do fit 20.
            calls.push_back({"windowed attractor rows of another width", [&] {
                                 k.attractorWindowed(tables.data(), *windows, map.data(), to.data(), width, pitch, 0,
                                                     height);
                             }});
            // Width 64 and pitch 256 = 64 * 4 agree with the windows; the band 4 to 5 is the row
            // just after their 4 rows.
            calls.push_back({"windowed attractor band beyond the windows' rows", [&] {
                                 k.attractorWindowed(tables.data(), *windows, runMap.data(), to.data(), 64, 256,
                                                     height, height + 1);
                             }});
        }
        // EXPECT_DEATH runs the call in a child process and matches its error output, so the loop
        // goes on to the next call after each death.
        for (const Call& c : calls) EXPECT_DEATH(c.run(), "frame kernel precondition failed") << k.name << ": " << c.what;
    }
}

}  // namespace
