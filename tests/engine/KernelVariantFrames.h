#pragma once
// Frames of one variant's loops against the plain loops, byte for byte, on
// canvases whose geometry catches what vector loops get wrong: every width
// around their runs (8, 16, 32 and 64 pixels) and the tails after them, rows
// of more than the eight runs the windowed loop takes as one stretch, one
// row, rows with bytes beyond the pixels, bands of rows, and buffers that end
// right after the last pixel (no bytes beyond the last row), so that a loop
// that reads or writes past a row's pixels changes what the comparison sees
// or, under AddressSanitizer, stops. Shared by the native tests and the
// Windows module's test program, which runs the module's own loops.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/AttractorRows.h"
#include "engine/AttractorWindows.h"
#include "engine/ChannelTable.h"
#include "engine/CycleMultipliers.h"
#include "engine/FrameKernels.h"
#include "tests/engine/EngineTestSupport.h"

namespace kernelframes {

using enginetest::scramble;

struct Geometry {
    int32_t width, height, padding;  // padding: bytes beyond the pixels of each row but the last
};

// The canvases every loop is run on.
inline std::vector<Geometry> geometries() {
    std::vector<Geometry> out;
    for (int32_t width : {1, 2, 3, 7, 8, 9, 10, 11, 15, 16, 17, 19, 20, 21, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129,
                          257, 577, 1024}) {
        out.push_back({width, 1, 0});                            // one row
        out.push_back({width, 5, 0});                            // rows side by side
        out.push_back({width, 4, 4 * (1 + width % 3) + 64});     // rows with bytes beyond their pixels
    }
    return out;
}

inline int32_t pitchOf(const Geometry& g) { return g.width * 4 + g.padding; }

// The bytes of the canvas: up to the last pixel of the last row.
inline size_t bytesOf(const Geometry& g) { return size_t(pitchOf(g)) * size_t(g.height - 1) + size_t(g.width) * 4; }

inline std::string describe(const char* what, const Geometry& g) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %d x %d, pitch %d: the frame differs\n", what, int(g.width), int(g.height),
                  int(pitchOf(g)));
    return line;
}

// Rows of every kind of entry: scrambled, the identity's top half and the
// bytes' complement.
struct ToneRowSet {
    uint8_t red[256], green[256], blue[256];
};

inline ToneRowSet toneRowSet() {
    ToneRowSet rows;
    for (int v = 0; v < 256; ++v) {
        rows.red[v] = uint8_t(scramble(uint32_t(v)));
        rows.green[v] = uint8_t(v < 128 ? v + 128 : v);
        rows.blue[v] = uint8_t(255 - v);
    }
    return rows;
}

// `frame(from, to, width, height, pitch, red, green, blue)` against the plain
// loop on every geometry; one line for each that differs.
template <typename ToneFrame>
std::string toneDifferences(const char* what, const ToneFrame& frame) {
    const ToneRowSet rows = toneRowSet();
    std::string out;
    for (const Geometry& g : geometries()) {
        std::vector<uint8_t> from(bytesOf(g));
        for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(scramble(uint32_t(i) * 7 + uint32_t(g.width)));
        std::vector<uint8_t> fast(from.size(), 0xAB), plain(from.size(), 0xAB);
        frame(from.data(), fast.data(), g.width, g.height, pitchOf(g), rows.red, rows.green, rows.blue);
        toneRowsPlain(from.data(), plain.data(), g.width, g.height, pitchOf(g), rows.red, rows.green, rows.blue);
        if (fast != plain) out += describe(what, g);
    }
    return out;
}

// Interleaved tables as the painter keeps them (blue, green, red rows of
// each divergence value side by side).
inline std::vector<uint8_t> painterTables(const ColorAnimation& blue, const ColorAnimation& green,
                                          const ColorAnimation& red) {
    std::vector<uint8_t> tables(256 * 768);
    const ColorAnimation* animations[3] = {&blue, &green, &red};
    for (uint32_t channel = 0; channel < 3; ++channel) {
        const std::unique_ptr<ChannelTable> table = buildChannelTable(*animations[channel]);
        if (!table) return {};
        for (uint32_t d = 0; d < 256; ++d) std::memcpy(&tables[d * 768 + channel * 256], table->rows[d], 256);
    }
    return tables;
}

// Tables no painter makes: no row has a multiplier.
inline std::vector<uint8_t> scrambledTables() {
    std::vector<uint8_t> tables(256 * 768);
    for (size_t i = 0; i < tables.size(); ++i) tables[i] = uint8_t(scramble(uint32_t(i)));
    return tables;
}

// Painters over the range of amplitudes: 0, the collection's small ones,
// amplitudes near 1 and beyond it, and the rounding cases of amplitudes that
// are fractions of small denominators (0.6 x 1/4 at 85).
struct PainterCase {
    const char* what;
    ColorAnimation blue, green, red;
};

inline std::vector<PainterCase> painterCases() {
    return {
        {"energy 0", {0, 1, 0, 1}, {0, 2, 1, 1}, {0, 0, 0, 0}},
        {"the collection's", {0.05, 1, 0, 1.5}, {0.08, 2, 0, 2}, {0.0425, 1, 0.5, 1}},
        {"the benchmark's", {0.6, 1, 0, 1}, {0.4, 2, 1, 1.5}, {0.9, 0.5, 2, 0.7}},
        {"near 1", {0.999, 1, 0, 1}, {0.9999999, 3, 0.2, 0.5}, {0.97, 1, 1, 2}},
        {"1 and beyond", {1, 1, 0, 1}, {1.5, 1, 0, 1}, {3, 2, 0, 0.5}},
        {"quality 0", {0.3, 1, 0, 0}, {0.15, 1, 0, 0}, {0.5, 1, 0, 0}},
    };
}

// The maps the attractor's loops are run on: scrambled values over the
// whole range, 254 and 255 often; or groups of 16 values as smooth maps have
// them, each within a span of 0, 1 or 31 values (the widest one window
// holds), 32 or 63 (two windows) from a first value anywhere up to 255, or
// 64 and 255 (wide groups, which no windows hold), both ends present.
enum class MapKind { Scrambled, Runs };

inline std::vector<uint8_t> attractorMap(MapKind kind, int32_t width, int32_t height) {
    std::vector<uint8_t> map(size_t(width) * size_t(height));
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = uint8_t(i % 7 == 0 ? 255 - i % 2 : scramble(uint32_t(i) + 99));
    if (kind == MapKind::Scrambled) return map;
    // Whole runs of 64 within one window in every third row (every sixth
    // row: whole runs spanning 32 or 63 values, within one window of 16-bit
    // multipliers, or 64, just beyond it), groups of one window each but not
    // one a run in the next, groups of every span mixed in the others.
    const uint32_t spans[] = {0, 31, 1, 63, 0, 64, 32, 255};
    const uint32_t runSpans[] = {32, 63, 64};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t r = 0; (r + 1) * 16 <= width; ++r) {
            const bool wideRuns = y % 6 == 3;
            const uint32_t span =
                wideRuns ? runSpans[uint32_t(r / 4) % 3] : spans[uint32_t(y % 3 < 2 ? r % 3 : y + r) % 8];
            const uint32_t pick = scramble(uint32_t(y * 64 + r));
            // Windows at the top of the range (255 itself) as well as anywhere.
            const uint32_t runPick = scramble(uint32_t(y * 64 + r / 4) + 4096);
            const uint32_t base = wideRuns ? (runPick % 3 == 0 ? 255 - span : runPick % (256 - span))
                                  : runPick % 3 == 0 ? 224 : runPick % 225;
            const uint32_t first = y % 3 == 0 ? base + (span == 1 ? pick % 31 : 0)
                                   : pick % 3 == 0 ? 255 - span : pick % (256 - span);
            uint8_t* group = map.data() + size_t(y) * size_t(width) + size_t(r) * 16;
            for (uint32_t j = 0; j < 16; ++j) group[j] = uint8_t(first + scramble(pick + j) % (span + 1));
            const uint32_t low = pick % 16, high = (low + 1 + pick / 16 % 15) % 16;
            group[low] = uint8_t(first);
            group[high] = uint8_t(first + span);
        }
    return map;
}

// `step(map, bits, width, pitch, first, last)` against the plain loop over
// a few frames on every geometry, the rows in two bands (as a frame split
// over threads is painted) and then whole. One line for each that differs.
template <typename Step>
std::string attractorDifferences(const std::vector<uint8_t>& tables, const char* what, const Step& step,
                                 MapKind kind = MapKind::Scrambled) {
    std::string out;
    for (const Geometry& g : geometries()) {
        const int32_t pitch = pitchOf(g);
        const std::vector<uint8_t> map = attractorMap(kind, g.width, g.height);
        std::vector<uint8_t> canvas(bytesOf(g), 0xAB);
        for (int32_t y = 0; y < g.height; ++y)
            for (int32_t x = 0; x < g.width * 4; ++x)
                canvas[size_t(y) * size_t(pitch) + size_t(x)] = uint8_t(scramble(uint32_t(y * 4096 + x)));
        std::vector<uint8_t> fast = canvas, plain = canvas;
        const int32_t middle = g.height / 2;
        for (int frame = 0; frame < 3; ++frame) {
            if (frame < 2) {
                step(map.data(), fast.data(), g.width, pitch, 0, middle);
                step(map.data(), fast.data(), g.width, pitch, middle, g.height);
            } else {
                step(map.data(), fast.data(), g.width, pitch, 0, g.height);
            }
            attractorRowsPlain(tables.data(), map.data(), plain.data(), g.width, pitch, 0, g.height);
            if (fast != plain) {
                out += describe(what, g);
                break;
            }
        }
    }
    return out;
}

// The tone frame as the variant paints it with the rows' multipliers: the
// multiplication where it takes them, else its lookups.
struct VariantToneFrame {
    const FrameKernels& k;
    void operator()(const uint8_t* from, uint8_t* to, int32_t width, int32_t height, int32_t pitch,
                    const uint8_t* red, const uint8_t* green, const uint8_t* blue, const ToneGains* gains) const {
        if (gains && k.toneMultiply && k.toneMultiply(from, to, width, height, pitch, red, green, blue, *gains))
            return;
        k.toneLookUp(from, to, width, height, pitch, red, green, blue);
    }
};

// The attractor's lookups of a variant against the plain loop.
inline std::string attractorLookUpDifferences(const FrameKernels& k) {
    std::string out;
    const std::vector<uint8_t> scrambled = scrambledTables();
    out += attractorDifferences(scrambled, "scrambled tables",
                                [&](const uint8_t* map, uint8_t* bits, int32_t w, int32_t pitch, int32_t f, int32_t l) {
                                    k.attractorLookUp(scrambled.data(), map, bits, w, pitch, f, l);
                                });
    for (const PainterCase& c : painterCases()) {
        const std::vector<uint8_t> tables = painterTables(c.blue, c.green, c.red);
        if (tables.empty()) return out + c.what + ": no tables\n";
        out += attractorDifferences(tables, c.what,
                                    [&](const uint8_t* map, uint8_t* bits, int32_t w, int32_t pitch, int32_t f,
                                        int32_t l) { k.attractorLookUp(tables.data(), map, bits, w, pitch, f, l); });
    }
    return out;
}

// The attractor computed from the tables' multipliers against the plain
// loop: painters' tables, whose rows have them, and scrambled ones, whose
// rows have none and are looked up pixel by pixel.
inline std::string attractorMultiplyDifferences(const FrameKernels& k) {
    std::string out;
    auto compare = [&](const std::vector<uint8_t>& tables, const char* what) {
        const std::unique_ptr<CycleMultipliers> m = tables.empty() ? nullptr : findCycleMultipliers(tables.data());
        if (!m) {
            out += std::string(what) + ": no multipliers\n";
            return;
        }
        out += attractorDifferences(tables, what,
                                    [&](const uint8_t* map, uint8_t* bits, int32_t w, int32_t pitch, int32_t f,
                                        int32_t l) { k.attractorMultiply(tables.data(), *m, map, bits, w, pitch, f, l); });
    };
    for (const PainterCase& c : painterCases()) compare(painterTables(c.blue, c.green, c.red), c.what);
    compare(scrambledTables(), "scrambled tables");
    return out;
}

// The attractor computed from the map's windows of the tables' multipliers
// against the plain loop, on maps of runs (windowed and wide) and scrambled
// ones (all wide); the windows are made for the rows the step paints.
inline std::string attractorWindowedDifferences(const FrameKernels& k) {
    std::string out;
    auto compare = [&](const std::vector<uint8_t>& tables, const char* what, MapKind kind) {
        const std::unique_ptr<CycleMultipliers> m = tables.empty() ? nullptr : findCycleMultipliers(tables.data());
        if (!m) {
            out += std::string(what) + ": no multipliers\n";
            return;
        }
        out += attractorDifferences(
            tables, what,
            [&](const uint8_t* map, uint8_t* bits, int32_t w, int32_t pitch, int32_t f, int32_t l) {
                const std::unique_ptr<AttractorWindows> windows =
                    l > 0 ? AttractorWindows::make(*m, map, uint32_t(w), uint32_t(l)) : nullptr;
                if (windows)
                    k.attractorWindowed(tables.data(), *windows, map, bits, w, pitch, f, l);
                else
                    k.attractorMultiply(tables.data(), *m, map, bits, w, pitch, f, l);
            },
            kind);
    };
    for (MapKind kind : {MapKind::Runs, MapKind::Scrambled}) {
        for (const PainterCase& c : painterCases()) compare(painterTables(c.blue, c.green, c.red), c.what, kind);
        compare(scrambledTables(), "scrambled tables", kind);
    }
    return out;
}

}  // namespace kernelframes
