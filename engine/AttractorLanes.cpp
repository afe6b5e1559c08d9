// The lanes of 4 pixels are 32 bytes, two vectors of 16-bit multipliers in
// the places of the pixels' bytes: those of blue and red (the even bytes),
// then those of green and byte 3 (the odd bytes, byte 3's 0). Pixels whose
// rows have no multiplier get multiplier 0 and are listed; the frame loop
// (engine/AttractorLanesWasm.cpp) looks them up afterwards.
#include "engine/AttractorLanes.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/AttractorRows.h"
#include "engine/CycleMultipliers.h"
#include "engine/FrameKernels.h"
#include "engine/KernelChecks.h"

namespace {

constexpr uint32_t kGroup = AttractorLaneRows::kGroup;
constexpr size_t kGroupBytes = AttractorLaneRows::kGroupBytes;

// The bytes of the lanes alive in the module.
std::atomic<uint64_t> gBytesAlive{0};

// Takes `bytes` from the allowance; false, taking nothing, when it does not have them.
bool take(uint64_t bytes) {
    uint64_t alive = gBytesAlive.load();
    do {
        if (bytes > AttractorLanes::kMaxBytesAlive - alive) return false;
    } while (!gBytesAlive.compare_exchange_weak(alive, alive + bytes));
    return true;
}

}  // namespace

AttractorLanes::AttractorLanes(std::unique_ptr<uint8_t[]> lanes, std::unique_ptr<uint32_t[]> rows,
                               std::unique_ptr<uint32_t[]> marks, uint32_t width, uint32_t height, uint64_t bytes)
    : lanes_(std::move(lanes)),
      rows_(std::move(rows)),
      marks_(std::move(marks)),
      width_(width),
      height_(height),
      bytes_(bytes) {
    // cycleStep by multiplier 0 takes each value to another (even ones up by
    // 2, odd ones down by 2, 254 to 255 and 1 to 0).
    for (uint32_t v = 0; v < 256; ++v) before_[cycleStep(v, 0)] = uint8_t(v);
}

AttractorLanes::~AttractorLanes() { gBytesAlive -= bytes_; }

uint64_t AttractorLanes::bytesAlive() { return gBytesAlive.load(); }

bool AttractorLanes::made() { return frameKernels().attractorLanes != nullptr; }

uint64_t AttractorLanes::bytes(uint32_t width, uint32_t height) {
    if (!made() || uint64_t(width) * height > kMaxPixels) return 0;
    const uint64_t pixels = uint64_t(width) * height;
    return uint64_t(width / kGroup) * kGroupBytes * height + 4 * (uint64_t(height) + 1) +
           4 * (pixels / kMarkedShare + 1);
}

std::unique_ptr<AttractorLanes> AttractorLanes::make(const CycleMultipliers& m, const uint8_t* map, uint32_t width,
                                                     uint32_t height) {
    if (!made() || uint64_t(width) * height > kMaxPixels || !map) return nullptr;
    // What is taken goes back unless the lanes are made and keep it.
    const uint64_t need = bytes(width, height);
    if (!take(need)) return nullptr;
    struct Reserved {
        uint64_t bytes;
        ~Reserved() { gBytesAlive -= bytes; }
    } reserved{need};
    const uint32_t groups = width / kGroup;
    const size_t kept = size_t(width) * height / kMarkedShare;
    std::unique_ptr<uint8_t[]> lanes(new (std::nothrow) uint8_t[size_t(groups) * kGroupBytes * height]);
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[size_t(height) + 1]);
    std::unique_ptr<uint32_t[]> marks(new (std::nothrow) uint32_t[kept + 1]);
    if (!lanes || !rows || !marks) return nullptr;
    rows[0] = 0;
    size_t taken = 0;
    for (uint32_t y = 0; y < height; ++y) {
        // Canvas column x shows map column width - 1 - x.
        const uint8_t* d = map + size_t(y) * width + width - 1;
        uint8_t* group = lanes.get() + size_t(y) * groups * kGroupBytes;
        for (uint32_t x = 0; x < groups * kGroup; ++x, --d) {
            // The multipliers of blue and red, then of green and byte 3 (0).
            uint8_t* even = group + (x / kGroup) * kGroupBytes + (x % kGroup) * 4;
            uint8_t* odd = even + 16;
            const uint8_t place[3][2] = {{0, 0}, {1, 0}, {0, 2}};  // by channel: which half, which byte pair
            const bool marked = m.lookedUp[*d] != 0;
            for (int c = 0; c < 3; ++c) {
                uint8_t* to = (place[c][0] ? odd : even) + place[c][1];
                to[0] = marked ? 0 : m.low[c][*d];
                to[1] = marked ? 0 : m.high[c][*d];
            }
            odd[2] = odd[3] = 0;
            if (marked) {
                if (taken == kept) return nullptr;
                marks[taken++] = x;
            }
        }
        rows[y + 1] = taken;
    }
    std::unique_ptr<AttractorLanes> lanesMade(
        new (std::nothrow) AttractorLanes(std::move(lanes), std::move(rows), std::move(marks), width, height, need));
    if (lanesMade) reserved.bytes = 0;
    return lanesMade;
}

void AttractorLanes::paintRows(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t pitch,
                               int32_t first, int32_t last) const {
    TILBEX_KERNEL_EXPECT_BAND(first, last, int32_t(height_));
    const FrameKernels::AttractorLanes paint = frameKernels().attractorLanes;
    if (!paint) return attractorRowsPlain(tables, map, bits, int32_t(width_), pitch, first, last);
    const AttractorLaneRows rows{lanes_.get(), rows_.get(), marks_.get(), before_, constants_, width_};
    paint(rows, tables, map, bits, pitch, first, last);
}
