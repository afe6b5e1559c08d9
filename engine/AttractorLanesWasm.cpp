// The attractor's step in the WebAssembly module from every pixel's
// multipliers laid out by engine/AttractorLanes.cpp. Each frame the even and
// the odd bytes v of 4 pixels, in 16-bit lanes, are multiplied without any
// shuffle: with m = 256 h + l, q = (v m) >> 16 is (v h + ((v l) >> 8)) >> 8
// (nested floor divisions; no sum above 65279), and the next value follows
// from q as cycleStep gives it, in saturating byte arithmetic; the listed
// pixels whose rows have no multiplier are looked up afterwards from the
// values that this gives back. Measured with tools/web/kernel-times.py at
// 1280 x 720: 1.87-2.78x the native one-core frame in nine runs (2.1x in the
// middle one), 8 pixels a step as two vectors side by side (was 1.98-2.35x
// 4 at a time); looked up one pixel at a time the module took 2.9-3.0x.
#include "engine/AttractorLanes.h"
#include "engine/FrameKernelVariants.h"
#include "engine/KernelBuild.h"

#ifdef TILBEX_KERNELS_WASM
#include <wasm_simd128.h>

#include <cstring>

#include "engine/AttractorRows.h"
#include "engine/KernelChecks.h"

namespace {

constexpr uint32_t kGroup = AttractorLaneRows::kGroup;
constexpr size_t kGroupBytes = AttractorLaneRows::kGroupBytes;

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

void attractorLanesWasm(const AttractorLaneRows& lanes, const uint8_t* tables, const uint8_t* map, uint8_t* bits,
                        int32_t pitch, int32_t first, int32_t last) {
    // In locals: the canvas's bytes written could be any of the lanes' fields.
    const uint32_t width = lanes.width;
    const uint8_t* const laneBytes = lanes.lanes;
    const uint32_t* const rows = lanes.rows;
    const uint32_t* const marks = lanes.marks;
    const uint8_t* const before = lanes.before;
    TILBEX_KERNEL_EXPECT_ROWS(int32_t(width), pitch);
    const uint32_t groups = width / kGroup;
    const uint32_t* c = lanes.constants;
    const Constants k{wasm_i32x4_splat(c[0]), wasm_i32x4_splat(c[1]), wasm_i32x4_splat(c[2]),
                      wasm_i32x4_splat(c[3]), wasm_i32x4_splat(c[4]), wasm_i32x4_splat(c[5]),
                      wasm_i32x4_splat(c[6])};
    for (int32_t y = first; y < last; ++y) {
        const uint8_t* lane = laneBytes + size_t(y) * groups * kGroupBytes;
        const uint8_t* d = map + size_t(y) * width + width - 1;  // map value of pixel x at d[-x]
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
        for (uint32_t i = rows[y]; i < rows[y + 1]; ++i) {
            const uint32_t x = marks[i];
            uint8_t* at = row + 4 * x;
            const uint8_t previous[3] = {before[at[0]], before[at[1]], before[at[2]]};
            const uint32_t w = attractorPixel(tables, d[-ptrdiff_t(x)], previous);
            std::memcpy(at, &w, 4);
        }
        for (uint32_t x = groups * kGroup; x < width; ++x) {
            const uint32_t w = attractorPixel(tables, d[-ptrdiff_t(x)], row + 4 * x);
            std::memcpy(row + 4 * x, &w, 4);
        }
    }
}

#endif
