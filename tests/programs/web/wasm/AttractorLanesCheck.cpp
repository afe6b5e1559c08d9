// The attractor's frames of the WebAssembly module, computed from every
// pixel's multipliers, against the frames looked up one pixel at a time:
// tables of painters over the range of amplitudes (with rows that have no
// multiplier, looked up among the computed pixels) and hand-made tables
// whose rows have none, every width around the runs of 4 pixels, rows with
// bytes beyond the pixels, the whole range of channel values, several
// frames, the painter itself, and the module's allowance for lanes. Run
// with node; prints what differs and exits 1, else 0.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "engine/AttractorLanes.h"
#include "engine/AttractorPainter.h"
#include "engine/AttractorRows.h"
#include "engine/ChannelTable.h"
#include "engine/CycleMultipliers.h"
#include "script/CompileBudget.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::scramble;

struct Tables {
    const char* what;
    ColorAnimation blue, green, red;
    bool handMade;
};

std::vector<uint8_t> tablesOf(const Tables& t) {
    std::vector<uint8_t> tables(256 * 768);
    if (t.handMade) {
        for (size_t i = 0; i < tables.size(); ++i) tables[i] = uint8_t(scramble(uint32_t(i)));
        return tables;
    }
    const ColorAnimation* animations[3] = {&t.blue, &t.green, &t.red};
    for (uint32_t channel = 0; channel < 3; ++channel) {
        const std::unique_ptr<ChannelTable> table = buildChannelTable(*animations[channel]);
        for (uint32_t d = 0; d < 256; ++d) std::memcpy(&tables[d * 768 + channel * 256], table->rows[d], 256);
    }
    return tables;
}

std::string failed;

void differs(const char* what, int32_t width, int frame) {
    char line[160];
    std::snprintf(line, sizeof line, "%s, width %d, frame %d: the frame differs\n", what, int(width), frame);
    failed += line;
}

// A few frames of the lanes (in two bands) and of the plain loop.
void checkLanes(const Tables& t) {
    const std::vector<uint8_t> tables = tablesOf(t);
    const std::unique_ptr<CycleMultipliers> m = findCycleMultipliers(tables.data());
    if (!m) return void(failed += "no multipliers\n");
    std::vector<uint8_t> computed, marked;
    for (uint32_t d = 0; d < 256; ++d) (m->lookedUp[d] ? marked : computed).push_back(uint8_t(d));
    for (int32_t width = 1; width <= 257; width += width < 24 ? 1 : 29) {
        const int32_t height = 5, pitch = width * 4 + (width % 3) * 4;
        // Values with multipliers, and one pixel in 40 of a value without
        // where the tables have such: a few pixels looked up.
        std::vector<uint8_t> map(size_t(width) * height);
        for (size_t i = 0; i < map.size(); ++i) {
            const uint32_t r = scramble(uint32_t(i) + 99);
            map[i] = uint8_t(i % 40 == 0 && !marked.empty() ? marked[r % marked.size()]
                                                             : computed.empty() ? r : computed[r % computed.size()]);
        }
        const std::unique_ptr<AttractorLanes> lanes = AttractorLanes::make(*m, map.data(), uint32_t(width), height);
        // With every row looked up there are too many such pixels for the
        // lanes (but for rows too narrow for a vector).
        if (!lanes && !computed.empty()) return void(failed += std::string(t.what) + ": no lanes\n");
        if (!lanes) continue;
        std::vector<uint8_t> canvas(size_t(pitch) * height);
        for (size_t i = 0; i < canvas.size(); ++i) canvas[i] = uint8_t(scramble(uint32_t(i) * 5 + 1));
        std::vector<uint8_t> fast = canvas, plain = canvas;
        for (int frame = 0; frame < 4; ++frame) {
            lanes->paintRows(tables.data(), map.data(), fast.data(), pitch, 0, 2);
            lanes->paintRows(tables.data(), map.data(), fast.data(), pitch, 2, height);
            attractorRowsPlain(tables.data(), map.data(), plain.data(), width, pitch, 0, height);
            if (fast != plain) return differs(t.what, width, frame);
        }
    }
}

// The painter's frames by its lanes against its own tables pixel by pixel.
void checkPainter() {
    const uint32_t w = 203, h = 37;
    std::vector<uint8_t> map(w * h);
    for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(scramble(uint32_t(i)));
    DivergenceMap owned(new uint8_t[map.size()]);
    std::memcpy(owned.get(), map.data(), map.size());
    AttractorPainter painter(100, std::move(owned), w, h, ColorAnimation{0.6, 1, 0, 1}, ColorAnimation{0.4, 2, 1, 1.5},
                             ColorAnimation{0.9, 0.5, 2, 0.7});
    DisplayBuffer canvas(Rect{0, 0, int32_t(w), int32_t(h)});
    PixelLock l;
    canvas.lock(l);
    for (int32_t y = 0; y < l.height; ++y)
        for (int32_t x = 0; x < l.width * 4; ++x)
            l.bits[size_t(y) * l.pitch + x] = uint8_t(scramble(uint32_t(y * 4096 + x)));
    std::vector<uint8_t> plain(l.bits, l.bits + size_t(l.pitch) * h);
    const int32_t pitch = l.pitch;
    canvas.unlock(l);
    for (int frame = 0; frame < 3; ++frame) {
        painter.paint(canvas);
        attractorRowsPlain(painter.blueTable()->rows.base, map.data(), plain.data(), int32_t(w), pitch, 0, int32_t(h));
        canvas.lock(l);
        if (std::memcmp(l.bits, plain.data(), plain.size()) != 0) differs("the painter", int32_t(w), frame);
        canvas.unlock(l);
    }
}

// The lanes stay outside the compile budget (a script compiles as on the
// desktop) and within the module's allowance: lanes beyond it are not made,
// and those that end give their bytes back.
void checkAllowance() {
    if (CompileBudget::attractorBytes(1280, 720) != 1280u * 720u + 3u * 65536u)
        failed += "the compile budget counts the lanes\n";
    Tables t{"the collection's", {0.05, 1, 0, 1.5}, {0.08, 2, 0, 2}, {0.0425, 1, 0.5, 1}, false};
    const std::vector<uint8_t> tables = tablesOf(t);
    const std::unique_ptr<CycleMultipliers> m = findCycleMultipliers(tables.data());
    const uint32_t w = 1280, h = 720;
    const std::vector<uint8_t> map(size_t(w) * h, 7);
    const uint64_t each = AttractorLanes::bytes(w, h), before = AttractorLanes::bytesAlive();
    std::vector<std::unique_ptr<AttractorLanes>> alive;
    for (;;) {
        std::unique_ptr<AttractorLanes> lanes = AttractorLanes::make(*m, map.data(), w, h);
        if (!lanes) break;
        alive.push_back(std::move(lanes));
    }
    if (alive.size() != (AttractorLanes::kMaxBytesAlive - before) / each)
        failed += "the lanes alive do not fill the allowance exactly\n";
    alive.pop_back();
    if (!AttractorLanes::make(*m, map.data(), w, h)) failed += "lanes that ended kept their bytes\n";
    alive.clear();
    if (AttractorLanes::bytesAlive() != before) failed += "the lanes' bytes did not all come back\n";
}

}  // namespace

int main() {
    const Tables cases[] = {
        {"energy 0", {0, 1, 0, 1}, {0, 2, 1, 1}, {0, 0, 0, 0}, false},
        {"the collection's", {0.05, 1, 0, 1.5}, {0.08, 2, 0, 2}, {0.0425, 1, 0.5, 1}, false},
        {"the benchmark's", {0.6, 1, 0, 1}, {0.4, 2, 1, 1.5}, {0.9, 0.5, 2, 0.7}, false},
        {"near 1", {0.999, 1, 0, 1}, {0.9999999, 3, 0.2, 0.5}, {0.97, 1, 1, 2}, false},
        {"1 and beyond", {1, 1, 0, 1}, {1.5, 1, 0, 1}, {3, 2, 0, 0.5}, false},
        {"quality 0", {0.3, 1, 0, 0}, {0.15, 1, 0, 0}, {0.5, 1, 0, 0}, false},
        {"hand-made", {}, {}, {}, true},
    };
    for (const Tables& t : cases) checkLanes(t);
    checkPainter();
    checkAllowance();
    std::fputs(failed.c_str(), stdout);
    std::printf("attractor lanes in WebAssembly: %s\n", failed.empty() ? "same frames" : "FAILED");
    return failed.empty() ? 0 : 1;
}
