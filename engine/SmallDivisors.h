#pragma once
#include <cstdint>

// n / v rounded down for n below 2^25 and 1 <= v <= 255, as (n * r) >> 33
// with r = ceil(2^33 / v): r exceeds 2^33 / v by less than 1, so the product
// exceeds n * 2^33 / v by less than 2^25, too little to reach the next
// multiple of 2^33 / v. For the searches of multipliers, which divide by
// every channel value of a row.
class SmallDivisors {
public:
    constexpr SmallDivisors() : reciprocal_() {
        for (uint64_t v = 1; v < 256; ++v) reciprocal_[v] = ((uint64_t(1) << 33) + v - 1) / v;
    }
    constexpr uint32_t divide(uint32_t n, uint32_t v) const {
        return uint32_t((uint64_t(n) * reciprocal_[v]) >> 33);
    }

private:
    uint64_t reciprocal_[256];
};

inline constexpr SmallDivisors kSmallDivisors{};
