#pragma once
// x to the power d for the pyramid's sides, written so that the compiler can
// evaluate several at once: exp(d ln x) with ln x from the exponent and a
// series for the mantissa, exp by powers of 2 and a series for the rest.
// Within a few units in the last place of the library's pow for the results
// that decide a pixel (up to a few times the tallness); results beyond
// e^708 come out as e^708 and those below e^-708 as e^-708, which store the
// same bytes as the exact ones would.
//
// Only for x that is 0 or a normal finite double, and finite d above 0:
// `fastPowTakes` tells, and callers take the library's pow for the rest.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// (Bitwise, not logical, so that the loops that ask stay free of branches.)
inline bool fastPowTakes(double x) { return (int(x == 0.0) | (int(x >= DBL_MIN) & int(x <= DBL_MAX))) != 0; }

namespace fastpow {

// ln 2 = kLn2a + kLn2b; kLn2a has 40 significant bits, so its products with
// exponents below 2^13 are exact.
constexpr double kLn2a = 0.6931471805592082;
constexpr double kLn2b = 7.371002565167799e-13;

inline uint64_t bitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}
inline double fromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, 8);
    return x;
}

// ln x for a normal finite x.
inline double log(double x) {
    const uint64_t bits = bitsOf(x);
    // m in [sqrt(1/2), sqrt(2)): ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
    // The choice looks at the top 20 bits of the mantissa only (those of
    // sqrt(2) are 0x6A09E): any split near sqrt(2) does.
    const int32_t high = int32_t(uint32_t(bits >> 32) & 0xFFFFF) > 0x6A09E ? 1 : 0;
    const double m = fromBits((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull) * (1.0 - 0.5 * double(high));
    const int32_t e = int32_t(bits >> 52) - 1023 + high;
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    // The series by Estrin's scheme: its terms in pairs, then pairs of pairs,
    // so that the products do not wait on one another down a long chain.
    const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double p01 = 0.6666666666666666 + z * 0.4, p23 = 0.2857142857142857 + z * 0.2222222222222222;
    const double p45 = 0.18181818181818182 + z * 0.15384615384615385;
    const double p67 = 0.13333333333333333 + z * 0.11764705882352941;
    const double p89 = 0.10526315789473684 + z * 0.09523809523809523;
    const double p = ((p01 + z2 * p23) + z4 * (p45 + z2 * p67)) + z8 * (p89 + z2 * 0.08695652173913043);
    const double de = double(e);
    return de * kLn2a + (de * kLn2b + (2.0 * s + s * z * p));
}

// e^y, y taken within -708 .. 708.
inline double exp(double y) {
    y = y < 708.0 ? y : 708.0;
    y = y > -708.0 ? y : -708.0;
    const double q = y * 1.4426950408889634;
    // Rounded half away from 0 by a choice rather than std::copysign, which
    // mingw-w64 defines through a union in memory: the loops that called it
    // stayed scalar in the Windows modules (painting 47's three turned
    // pyramids at 1920 x 1080: 216 ms on one core under 64-bit Wine, 32 with
    // the choice, 24 natively). q is finite, and for q = -0 both give k = 0.
    const int32_t k = int32_t(q + (q < 0.0 ? -0.5 : 0.5));
    const double dk = double(k);
    const double r = (y - dk * kLn2a) - dk * kLn2b;  // |r| <= ln 2 / 2 and a little
    // 1 + r + r^2 / 2 + r^3 tail(r), the tail by Estrin's scheme as in log.
    const double r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    const double q01 = 0.16666666666666666 + r * 0.041666666666666664;
    const double q23 = 0.008333333333333333 + r * 0.001388888888888889;
    const double q45 = 0.0001984126984126984 + r * 2.48015873015873e-05;
    const double q67 = 2.7557319223985893e-06 + r * 2.755731922398589e-07;
    const double q89 = 2.505210838544172e-08 + r * 2.08767569878681e-09;
    const double tail = ((q01 + r2 * q23) + r4 * (q45 + r2 * q67)) + r8 * (q89 + r2 * 1.6059043836821613e-10);
    const double e = 1.0 + r * (1.0 + r * (0.5 + r * tail));
    return e * fromBits(uint64_t(int64_t(k) + 1023) << 52);
}

}  // namespace fastpow

// x^d for fastPowTakes(x) and finite d > 0.
inline double fastPow(double x, double d) {
    // A value the fast form cannot take is given as 1, only to keep it defined.
    const bool normal = (int(x >= DBL_MIN) & int(x <= DBL_MAX)) != 0;
    const double safe = normal ? x : 1.0;
    // 0^d = 0: a product rather than a choice, which keeps the callers' loops
    // vectorisable (p is finite).
    return fastpow::exp(d * fastpow::log(safe)) * double(x != 0.0);
}
