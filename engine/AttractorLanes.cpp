// The lanes of 4 pixels are 32 bytes, two vectors of 16-bit multipliers in
// the places of the pixels' bytes: those of blue and red (the even bytes),
// then those of green and byte 3 (the odd bytes, byte 3's 0). Each frame the
// even and the odd bytes v of the pixels, in 16-bit lanes, are multiplied
// without any shuffle: with m = 256 h + l, q = (v m) >> 16 is
// (v h + ((v l) >> 8)) >> 8 (nested floor divisions; no sum above 65279), and
// the next value follows from q as cycleStep gives it, in saturating byte
// arithmetic. Pixels whose rows have no multiplier get multiplier 0 and are
// looked up afterwards from the values that this gives back.
#include "engine/AttractorLanes.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/AttractorRows.h"
#include "engine/CycleMultipliers.h"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace {

constexpr uint32_t kGroup = 4;        // pixels a vector
constexpr size_t kGroupBytes = 32;    // their lanes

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
                               std::unique_ptr<uint32_t[]> marks, uint32_t width, uint64_t bytes)
    : lanes_(std::move(lanes)), rows_(std::move(rows)), marks_(std::move(marks)), width_(width), bytes_(bytes) {
    // cycleStep by multiplier 0 takes each value to another (even ones up by
    // 2, odd ones down by 2, 254 to 255 and 1 to 0).
    for (uint32_t v = 0; v < 256; ++v) before_[cycleStep(v, 0)] = uint8_t(v);
}

AttractorLanes::~AttractorLanes() { gBytesAlive -= bytes_; }

uint64_t AttractorLanes::bytesAlive() { return gBytesAlive.load(); }

bool AttractorLanes::made() {
#ifdef __wasm_simd128__
    return true;
#else
    return false;
#endif
}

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
        new (std::nothrow) AttractorLanes(std::move(lanes), std::move(rows), std::move(marks), width, need));
    if (lanesMade) reserved.bytes = 0;
    return lanesMade;
}

#ifdef __wasm_simd128__

namespace {

// q of each byte of v by its multiplier among the 16-bit lanes m of its
// place, the bytes of one parity of v at a time.
inline v128_t products(v128_t v, v128_t m, v128_t byte) {
    const v128_t low = wasm_v128_and(m, byte), high = wasm_u16x8_shr(m, 8);
    return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_mul(v, high), wasm_u16x8_shr(wasm_i16x8_mul(v, low), 8)), 8);
}

// The loop's byte constants, read from the lanes' object, so that they stay
// in registers rather than being made again in every iteration.
struct Constants {
    v128_t one, two, colour, top, parity, zero, byte;
};

// cycleStep of the blue, green and red bytes of 4 pixels by their q, both
// branches chosen by each byte's parity. An even v climbs to v + 1 + max(q, 2),
// which saturates at 255, rounded down to even, and 254 gets its 1 back from
// v - 253 (0 below); an odd v falls to v - q - 2, at least 0, rounded up to
// odd, and 1 loses its 1 to 2 - v (0 above). Byte 3 counts as even and comes
// out 0 (its v - 255 is 0).
inline v128_t cycleSteps(v128_t v, v128_t q, const Constants& k) {
    const v128_t climb = wasm_u8x16_add_sat(wasm_u8x16_add_sat(v, k.one), wasm_u8x16_max(q, k.two));
    const v128_t up = wasm_v128_or(wasm_v128_and(climb, k.colour), wasm_u8x16_sub_sat(v, k.top));
    const v128_t fall = wasm_v128_or(wasm_u8x16_sub_sat(wasm_i8x16_sub(v, q), k.two), k.one);
    const v128_t down = wasm_u8x16_sub_sat(fall, wasm_u8x16_sub_sat(k.two, v));
    const v128_t even = wasm_i8x16_eq(wasm_v128_and(v, k.parity), k.zero);
    return wasm_v128_bitselect(up, down, even);
}

// The next values of 4 pixels v by their lanes.
inline v128_t nextValues(v128_t v, const uint8_t* lane, const Constants& k) {
    const v128_t q = wasm_v128_or(products(wasm_v128_and(v, k.byte), wasm_v128_load(lane), k.byte),
                                  wasm_i16x8_shl(products(wasm_u16x8_shr(v, 8), wasm_v128_load(lane + 16), k.byte), 8));
    return cycleSteps(v, q, k);
}

}  // namespace

void AttractorLanes::paintRows(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t pitch,
                               int32_t first, int32_t last) const {
    const uint32_t groups = width_ / kGroup;
    const uint32_t* c = constants_;
    const Constants k{wasm_i32x4_splat(c[0]), wasm_i32x4_splat(c[1]), wasm_i32x4_splat(c[2]),
                      wasm_i32x4_splat(c[3]), wasm_i32x4_splat(c[4]), wasm_i32x4_splat(c[5]),
                      wasm_i32x4_splat(c[6])};
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* lane = lanes_.get() + size_t(y) * groups * kGroupBytes;
        const uint8_t* d = map + size_t(y) * width_ + width_ - 1;  // map value of pixel x at d[-x]
        uint8_t* row = bits + size_t(y) * size_t(pitch);
        uint8_t* px = row;
        uint32_t g = 0;
        for (; g + 2 <= groups; g += 2, px += 32, lane += 2 * kGroupBytes) {
            const v128_t v0 = wasm_v128_load(px), v1 = wasm_v128_load(px + 16);
            const v128_t n0 = nextValues(v0, lane, k), n1 = nextValues(v1, lane + kGroupBytes, k);
            wasm_v128_store(px, n0);
            wasm_v128_store(px + 16, n1);
        }
        if (g < groups) wasm_v128_store(px, nextValues(wasm_v128_load(px), lane, k));
        // The pixels whose rows have no multiplier were stepped by multiplier
        // 0, which gives back the values they had.
        for (uint32_t i = rows_[y]; i < rows_[y + 1]; ++i) {
            const uint32_t x = marks_[i];
            uint8_t* at = row + 4 * x;
            const uint8_t before[3] = {before_[at[0]], before_[at[1]], before_[at[2]]};
            const uint32_t w = attractorPixel(tables, d[-ptrdiff_t(x)], before);
            std::memcpy(at, &w, 4);
        }
        for (uint32_t x = groups * kGroup; x < width_; ++x) {
            const uint32_t w = attractorPixel(tables, d[-ptrdiff_t(x)], row + 4 * x);
            std::memcpy(row + 4 * x, &w, 4);
        }
    }
}

#else

void AttractorLanes::paintRows(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t pitch,
                               int32_t first, int32_t last) const {
    attractorRowsPlain(tables, map, bits, int32_t(width_), pitch, first, last);
}

#endif
