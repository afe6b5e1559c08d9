// The search for a row's multiplier. For each value v the admissible q form an
// interval (cycleStep is monotone in q), and q = (v * m) >> 16 lies in
// [qlo, qhi] exactly for m in [ceil(65536 qlo / v), ceil(65536 (qhi + 1) / v) - 1];
// the row's multipliers are the intersection over all v. A row of
// buildCycleRow with amplitude a in [0, 1) asks q = floor(a v) of every v, and
// the admissible m / 65536 then span a gap of the fractions with denominators
// up to 255, which is wider than 1 / 65536, so a multiplier nearly always exists.
#include "engine/CycleMultipliers.h"

#include <algorithm>
#include <new>

#include "engine/SmallDivisors.h"

namespace {

constexpr size_t kSpan = 768;

// The interval of q whose cycleStep gives entry t for value v (2 <= v <= 255,
// v not 254); empty (lo > hi) when none does.
void admissibleQ(int32_t v, int32_t t, int32_t& lo, int32_t& hi) {
    if ((v & 1) == 0) {
        // (v + 1 + max(q, 2)) & ~1 is t when max(q, 2) is t - v - 1 or t - v;
        // 254 takes every max(q, 2) from 253 - v on.
        const int32_t e = t - v;
        lo = t == 254 ? 253 - v : e - 1;
        hi = t == 254 ? v : e;
        if ((t & 1) != 0 || e < 2) hi = -1;
        if (lo <= 2 && hi >= 2) lo = 0;
    } else {
        // (v - 2 - q) | 1 is t when v - 2 - q is t - 1 or t; 1 also takes
        // every q from v - 2 on (where it is negative).
        lo = v - 2 - t;
        hi = t == 1 ? v : v - 1 - t;
        if ((t & 1) == 0 || lo < 0) hi = -1;
    }
}

}  // namespace

uint8_t cycleStep(uint32_t v, uint32_t m) {
    const uint32_t q = (v * m) >> 16, w1 = v + 1;
    if ((v & 1) == 0) return uint8_t(std::min((w1 + std::max(q, 2u)) & ~1u, std::max(w1, 254u)));
    const uint32_t x = w1 - q;  // at least 2: q < v
    return uint8_t(std::min((x > 3 ? x - 3 : 0) | 1u, v - 1));
}

bool findCycleMultiplier(const uint8_t row[256], uint16_t& m) {
    uint32_t low = 0, high = 65535;
    // q is 0 for v = 0 and 1 whatever m; 254 needs none either.
    for (int32_t v = 2; v < 256; ++v) {
        if (v == 254) continue;
        int32_t qlo = 0, qhi = 0;
        admissibleQ(v, row[v], qlo, qhi);
        if (qlo > qhi) return false;
        // Numerators up to 256 * 65536 + 254.
        const uint32_t u = uint32_t(v);
        low = std::max(low, kSmallDivisors.divide(uint32_t(qlo) * 65536 + u - 1, u));
        high = std::min(high, kSmallDivisors.divide(uint32_t(qhi + 1) * 65536 + u - 1, u) - 1);
        if (low > high) return false;
    }
    // The middle of the interval; every entry is checked as the frame loop computes it.
    const uint32_t candidate = (low + high) / 2;
    for (uint32_t v = 0; v < 256; ++v)
        if (cycleStep(v, candidate) != row[v]) return false;
    m = uint16_t(candidate);
    return true;
}

std::unique_ptr<CycleMultipliers> findCycleMultipliers(const uint8_t* tables) {
    std::unique_ptr<CycleMultipliers> found(new (std::nothrow) CycleMultipliers);
    if (!found) return nullptr;
    found->rowsLookedUp = 0;
    for (uint32_t d = 0; d < 256; ++d) {
        found->lookedUp[d] = 0;
        for (uint32_t channel = 0; channel < 3; ++channel) {
            uint16_t m = 0;
            if (!findCycleMultiplier(tables + d * kSpan + channel * 256, m)) found->lookedUp[d] = 0x80;
            found->low[channel][d] = uint8_t(m);
            found->high[channel][d] = uint8_t(m >> 8);
        }
        found->rowsLookedUp += found->lookedUp[d] >> 7;
    }
    return found;
}

size_t valuesLookedUp(const CycleMultipliers& m, const uint8_t* map, size_t count) {
    if (m.rowsLookedUp == 0) return 0;
    size_t marked = 0;
    for (size_t i = 0; i < count; ++i) marked += m.lookedUp[map[i]] >> 7;
    return marked;
}
