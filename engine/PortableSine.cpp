// The sine in plain double arithmetic, so that every platform that rounds
// IEEE doubles to nearest gets the same bits (this file is built with
// -ffp-contract=off, like the whole engine).
//
// The argument is reduced by a three-part pi/2 to r in [-pi/4, pi/4], kept as
// a pair of doubles. Then sin(a + d) = sin a cos d + cos a sin d, with a the
// nearest 1/64 and |d| <= 1/128: sin a and cos a come from a small table of
// double-double values, and the short series of d lose next to nothing. The
// sum is rounded once; when its error bound straddles a rounding boundary (a
// fraction of a percent of the arguments) a full double-double Taylor series
// decides.
#include "engine/PortableSine.h"

#include <cmath>
#include <cstdint>

namespace {

struct Pair {  // hi + lo, |lo| <= half an ulp of hi
    double hi;
    double lo;
};

Pair twoSum(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

Pair split(double a) {  // Dekker's split into two 26-bit halves
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

Pair twoProduct(double a, double b) {  // exact a * b, without fused multiply-add
    const double p = a * b;
    const Pair x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Pair add(Pair a, Pair b) {
    const Pair s = twoSum(a.hi, b.hi);
    const Pair t = twoSum(a.lo, b.lo);
    const Pair u = twoSum(s.hi, s.lo + t.hi);
    return twoSum(u.hi, u.lo + t.lo);
}

Pair multiply(Pair a, Pair b) {
    const Pair p = twoProduct(a.hi, b.hi);
    return twoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Pair scale(Pair a, double b) {
    const Pair p = twoProduct(a.hi, b);
    return twoSum(p.hi, p.lo + a.lo * b);
}

// sin r or cos r for |r| <= 0.8 by the Taylor series to the 30th power, in
// double-double: the term after the last is below 2^-110 of the result.
Pair taylor(Pair r, bool cosine) {
    const Pair z = multiply(r, r);
    const int last = cosine ? 30 : 31;
    // Horner from the last term: 1 - z/((n-1)n) (1 - z/((n+1)(n+2)) (...)).
    Pair sum{1.0, 0.0};
    for (int n = last; n >= 2; n -= 2) {
        const Pair t = multiply(z, sum);
        // t / (n (n - 1)), the divisor exact: a double-double quotient.
        const double divisor = double(n) * double(n - 1);
        const double q = t.hi / divisor;
        const Pair back = twoProduct(q, divisor);
        const double lo = ((t.hi - back.hi) - back.lo + t.lo) / divisor;
        sum = add({1.0, 0.0}, {-q, -lo});
    }
    return cosine ? sum : multiply(sum, r);
}

struct TableEntry {
    Pair sine;
    Pair cosine;
};

// sin and cos of j / 64 for j = 0 .. 51 (pi/4 * 64 is about 50.3).
constexpr int kTableSteps = 64;
constexpr int kTableSize = 52;

struct Table {
    TableEntry entries[kTableSize];
    Table() {
        for (int j = 0; j < kTableSize; ++j) {
            const Pair a{double(j) / kTableSteps, 0.0};
            entries[j] = {taylor(a, false), taylor(a, true)};
        }
    }
};

const Table& table() {
    static const Table t;  // a guarded local static: safe from several threads
    return t;
}

// pi/2 in three parts of 33 bits and a rest: k times each of the first three
// is exact for |k| < 2^20.
constexpr double kPio2Part1 = 1.57079632673412561417e+00;  // 0x3FF921FB54400000
constexpr double kPio2Part2 = 6.07710050630396597660e-11;  // 0x3DD0B4611A600000
constexpr double kPio2Part3 = 2.02226624871116645580e-21;  // 0x3BA3198A2E000000
constexpr double kPio2Rest = 8.47842766036889956997e-32;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

Pair reduce(double x, int64_t& quadrant) {
    const double k = std::floor(x * kTwoOverPi + 0.5);
    quadrant = int64_t(k);
    // x - k * part1 is exact: both are within a factor of two of each other
    // (or k is 0).
    const double t = x - k * kPio2Part1;
    const Pair s = twoSum(t, -(k * kPio2Part2));
    const double lo = s.lo - k * kPio2Part3 - k * kPio2Rest;
    return twoSum(s.hi, lo);
}

// The sine (cosine false) or cosine of r, |r| <= pi/4 + a little, rounded.
double around(Pair r, bool cosine) {
    const double scaled = r.hi * kTableSteps;
    const int j = int(std::floor(std::fabs(scaled) + 0.5));
    const double a = std::copysign(double(j) / kTableSteps, r.hi);
    const double d = r.hi - a;  // exact
    const TableEntry& e = table().entries[j];
    const Pair sa = r.hi < 0 ? Pair{-e.sine.hi, -e.sine.lo} : e.sine;
    const Pair ca = e.cosine;
    // f = p (cos d) + q (sin d): p, q = sin a, cos a for the sine and
    // cos a, -sin a for the cosine.
    const Pair p = cosine ? ca : sa;
    const Pair q = cosine ? Pair{-sa.hi, -sa.lo} : ca;
    const double d2 = d * d;
    // sin d - d and cos d - 1 (with r.lo's first-order share), |d| <= 1/128.
    const double sinRest = d * d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040 + d2 * (1.0 / 362880))));
    const double cosRest = d2 * (-0.5 + d2 * (1.0 / 24 + d2 * (-1.0 / 720 + d2 * (1.0 / 40320)))) - r.lo * d;
    const Pair qd = twoProduct(q.hi, d);
    const Pair main = twoSum(p.hi, qd.hi);
    const double lo = main.lo + qd.lo + p.lo + q.lo * d + q.hi * (r.lo + sinRest) + p.hi * cosRest;
    const double y = main.hi + lo;
    // The terms of lo are below 2^-14 of y and each carries a rounding of
    // 2^-53 of itself at most; 2^-60 of y bounds their sum with a wide margin.
    const double bound = std::fabs(main.hi) * 0x1p-60;
    if (main.hi + (lo + bound) == y && main.hi + (lo - bound) == y) return y;
    const Pair exact = taylor(r, cosine);
    return exact.hi + exact.lo;
}

}  // namespace

double portableSin(double x) {
    if (!std::isfinite(x)) return x - x;  // NaN
    if (std::fabs(x) < 0x1p-26) return x;  // sin x = x - x^3/6 rounds to x
    int64_t quadrant = 0;
    const Pair r = reduce(x, quadrant);
    const double v = around(r, (quadrant & 1) != 0);
    return (quadrant & 2) != 0 ? -v : v;
}
