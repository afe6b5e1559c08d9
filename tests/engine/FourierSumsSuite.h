#pragma once
// The Fourier map's grouped sums against the double sum written out per pixel
// in the order of the formula: the same bits, sign of zero included, for
// dense and sparse matrices and every size of the last row group. The native
// engine tests and the Windows modules' tests both run it: each build of the
// sums is checked where it runs (the modules choose theirs at run time).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/FourierSums.h"

namespace {

using fourier::kPixels;

// The formula's order: for each pixel, each row's sum over m from +0.0, then
// the sum of the rows' products from +0.0.
std::vector<double> formulaSums(const std::vector<double>& e, size_t mw, size_t mh, const std::vector<double>& sx,
                                const std::vector<double>& sy) {
    std::vector<double> out(kPixels);
    for (uint32_t p = 0; p < kPixels; ++p) {
        double sum = 0.0;
        for (size_t r = 0; r < mh; ++r) {
            double rowSum = 0.0;
            for (size_t m = 0; m < mw; ++m) rowSum += e[r * mw + m] * sx[m * kPixels + p];
            sum += rowSum * sy[r * kPixels + p];
        }
        out[p] = sum;
    }
    return out;
}

// Harmonics as the recurrence makes them: mostly within -1 .. 1, growing a
// little with the order, some exactly 0 or negative where a zero product is
// -0.0.
std::vector<double> harmonics(size_t count, double seed) {
    std::vector<double> h(count * kPixels);
    for (size_t m = 0; m < count; ++m)
        for (uint32_t p = 0; p < kPixels; ++p) {
            const double x = std::sin(seed + 0.37 * double(m) + 1.9 * p) * (1.0 + 1e-3 * double(m));
            h[m * kPixels + p] = (m + p) % 11 == 5 ? 0.0 : x;
        }
    return h;
}

enum class Zeros { None, EveryThird, Rows, Columns, CancellingRows, All };

std::vector<double> matrix(size_t mw, size_t mh, Zeros zeros) {
    std::vector<double> e(mw * mh);
    for (size_t r = 0; r < mh; ++r)
        for (size_t m = 0; m < mw; ++m) {
            double x = std::sin(1.3 * double(r) + 0.7 * double(m) + 0.2) / (1.0 + double(r + m));
            switch (zeros) {
            case Zeros::None: break;
            case Zeros::EveryThird: x = (r * mw + m) % 3 == 1 ? ((r + m) % 2 ? -0.0 : 0.0) : x; break;
            case Zeros::Rows: x = r % 3 == 0 ? 0.0 : x; break;
            case Zeros::Columns: x = m % 4 != 1 ? 0.0 : x; break;
            // Pairs that cancel exactly against equal harmonics, then zeros:
            // the inner sum reaches +0.0 before the skipped elements.
            case Zeros::CancellingRows: x = m == 0 ? 0.5 : m == 1 ? -0.5 : 0.0; break;
            case Zeros::All: x = (m % 2) ? -0.0 : 0.0; break;
            }
            e[r * mw + m] = x;
        }
    return e;
}

struct SumCase {
    const char* what;
    size_t mw, mh;
    Zeros zeros;
};

TEST(FourierSums, BitForBitTheFormula) {
    const SumCase cases[] = {
        {"100 x 100 dense", 100, 100, Zeros::None},
        {"100 x 100, every third zero", 100, 100, Zeros::EveryThird},
        {"1 x 1", 1, 1, Zeros::None},
        {"7 x 1", 7, 1, Zeros::None},
        {"3 x 2", 3, 2, Zeros::None},
        {"5 x 3", 5, 3, Zeros::EveryThird},
        {"9 x 4", 9, 4, Zeros::None},
        {"4 x 6", 4, 6, Zeros::None},
        {"8 x 7, zero rows", 8, 7, Zeros::Rows},
        {"13 x 11, zero columns", 13, 11, Zeros::Columns},
        {"6 x 12, rows that cancel", 6, 12, Zeros::CancellingRows},
        {"5 x 5, all zero", 5, 5, Zeros::All},
    };
    for (const SumCase& t : cases) {
        SCOPED_TRACE(t.what);
        const std::vector<double> e = matrix(t.mw, t.mh, t.zeros);
        std::vector<double> sx = harmonics(t.mw, 0.3), sy = harmonics(t.mh, 1.1);
        if (t.zeros == Zeros::CancellingRows)
            for (uint32_t p = 0; p < kPixels; ++p) sx[kPixels + p] = sx[p];
        fourier::FourierMatrix grouped;
        ASSERT_TRUE(grouped.build(e.data(), t.mw, t.mh));
        double sum[kPixels];
        fourier::sums(grouped, sx.data(), sy.data(), sum);
        const std::vector<double> want = formulaSums(e, t.mw, t.mh, sx, sy);
        for (uint32_t p = 0; p < kPixels; ++p)
            EXPECT_EQ(0, std::memcmp(&sum[p], &want[p], sizeof(double)))
                << "pixel " << p << ": " << sum[p] << " against " << want[p];
    }
}

}  // namespace
