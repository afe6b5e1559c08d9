#pragma once
// Sine and cosine for the divergence builders, written so that the compiler
// can evaluate several arguments at once: no branches, no calls. The argument
// is reduced by the nearest multiple of pi/2, split into three parts so that
// the reduction stays exact, and the Taylor series on [-pi/4, pi/4] is carried
// past the last term that still counts in double precision. The results are
// within about one unit in the last place of the library's sin and cos.
//
// Only for |x| <= kFastTrigLimit; `fastTrigArgument` gives 0 for anything
// else (also for a value that is not a number), and callers take the
// library's functions for those arguments.
#include <cmath>
#include <cstdint>

constexpr double kFastTrigLimit = 65536.0;

// x when the fast forms may take it, else 0.
inline double fastTrigArgument(double x) { return std::fabs(x) <= kFastTrigLimit ? x : 0.0; }
inline bool fastTrigTakes(double x) { return std::fabs(x) <= kFastTrigLimit; }

namespace fasttrig {

constexpr double kTwoOverPi = 0.63661977236758134308;
// pi/2 = kPio2a + kPio2b + kPio2c; the first two have 33 significant bits, so
// their products with a quadrant number below 2^20 are exact.
constexpr double kPio2a = 1.5707963267341256;
constexpr double kPio2b = 6.077100506303966e-11;
constexpr double kPio2c = 2.0222662487959506e-21;

// The quadrant n and the remainder r = x - n pi/2, |r| <= pi/4.
inline double reduce(double x, int32_t& n) {
    const double q = x * kTwoOverPi;
    n = int32_t(q + (q < 0.0 ? -0.5 : 0.5));
    const double dn = double(n);
    return ((x - dn * kPio2a) - dn * kPio2b) - dn * kPio2c;
}

inline double sinKernel(double r) {
    const double z = r * r;
    const double p =
        -0.16666666666666666 +
        z * (0.008333333333333333 +
             z * (-0.0001984126984126984 +
                  z * (2.7557319223985893e-06 +
                       z * (-2.505210838544172e-08 +
                            z * (1.6059043836821613e-10 + z * (-7.647163731819816e-13 + z * 2.8114572543455206e-15))))));
    return r + r * z * p;
}

inline double cosKernel(double r) {
    const double z = r * r;
    const double q =
        0.041666666666666664 +
        z * (-0.001388888888888889 +
             z * (2.48015873015873e-05 +
                  z * (-2.755731922398589e-07 +
                       z * (2.08767569878681e-09 + z * (-1.1470745597729725e-11 + z * 4.779477332387385e-14)))));
    // 1 - z/2 with its rounding error carried into the small terms.
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * z * q);
}

}  // namespace fasttrig

// The quadrant's choice and signs are taken by exact products (with 0, 1 or
// -1) rather than by branches, which keeps the loops that call these
// vectorisable.

// sin x and cos x for |x| <= kFastTrigLimit.
inline void fastSinCos(double x, double& sine, double& cosine) {
    int32_t n;
    const double r = fasttrig::reduce(x, n);
    const double s = fasttrig::sinKernel(r), c = fasttrig::cosKernel(r);
    const double odd = double(n & 1), even = 1.0 - odd;
    const double sinSign = 1.0 - 2.0 * double((n >> 1) & 1), cosSign = 1.0 - 2.0 * double(((n + 1) >> 1) & 1);
    sine = (s * even + c * odd) * sinSign;
    cosine = (c * even + s * odd) * cosSign;
}

// sin x for |x| <= kFastTrigLimit.
inline double fastSin(double x) {
    int32_t n;
    const double r = fasttrig::reduce(x, n);
    const double s = fasttrig::sinKernel(r), c = fasttrig::cosKernel(r);
    const double odd = double(n & 1), even = 1.0 - odd;
    return (s * even + c * odd) * (1.0 - 2.0 * double((n >> 1) & 1));
}
