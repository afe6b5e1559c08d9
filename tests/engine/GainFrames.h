#pragma once
// The tone effects' frame with the rows' multipliers against the same frame
// looked up one pixel at a time: rows of gains below 1, about 1 and above
// (every form of the multiplication, and the lookups above 127), a
// hand-made row that has none, every width around the runs of 8 pixels,
// rows with bytes beyond the pixels. Shared by the native tests and the
// WebAssembly module's check, which runs in node.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/LuminosityTable.h"
#include "engine/ToneRows.h"
#include "tests/engine/EngineTestSupport.h"

namespace gainframes {

using enginetest::scramble;

// One line for each case whose frame differs; empty when all agree.
// `frame` paints as toneRows does (and is toneRows unless a test picks the
// loops of one variant).
template <typename ToneFrame>
std::string differencesOf(const ToneFrame& frame) {
    const struct {
        double red, green, blue;
    } gains[] = {{0.0, 0.0, 0.0},  {0.001, 0.3, 0.999},   {0.5, 1.0, 1.004},   {1.0, 1.0, 1.0},
                 {1.7, 0.2, 1.0},  {6.0, 3.5, 0.01},      {300.0, 255.0, 128.5}, {-1.0, 2.0, 0.75},
                 {1.00390625, 0.6, 0.9}, {127.9, 2.0, 0.5}, {128.0, 1.0, 0.0}};
    std::unique_ptr<LuminosityTable> red = LuminosityTable::create(1), green = LuminosityTable::create(1),
                                     blue = LuminosityTable::create(1);
    if (!red || !green || !blue) return "no tables\n";
    std::string out;
    for (const auto& g : gains) {
        for (int handMade = 0; handMade < 2; ++handMade) {
            red->setRowGain(0, g.red);
            green->setRowGain(0, g.green);
            blue->setRowGain(0, g.blue);
            // A row no gain gives: the frame looks it up.
            if (handMade) green->rowToWrite(0)[7] ^= 0x5A;
            const ToneGains m{red->multiplier(0), green->multiplier(0), blue->multiplier(0)};
            for (int32_t width : {1, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100, 257}) {
                const int32_t height = 3, pitch = width * 4 + (width % 3) * 4;
                std::vector<uint8_t> from(size_t(pitch) * height);
                for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(scramble(uint32_t(i) * 7 + uint32_t(width)));
                std::vector<uint8_t> fast(from.size(), 0xAB), plain(from.size(), 0xAB);
                frame(from.data(), fast.data(), width, height, pitch, red->row(0), green->row(0), blue->row(0), &m);
                toneRowsPlain(from.data(), plain.data(), width, height, pitch, red->row(0), green->row(0),
                              blue->row(0));
                if (fast != plain) {
                    char line[160];
                    std::snprintf(line, sizeof line, "gains %g %g %g%s, width %d: the frame differs\n", g.red,
                                  g.green, g.blue, handMade ? " (green by hand)" : "", int(width));
                    out += line;
                }
            }
        }
    }
    return out;
}

inline std::string differences() { return differencesOf(&toneRows); }

}  // namespace gainframes
