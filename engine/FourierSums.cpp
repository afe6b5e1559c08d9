#include "engine/FourierSums.h"

#include <cstring>
#include <new>

#include "engine/VectorClones.h"

namespace fourier {

namespace {

// Rows per group (at most 5, the room in RowGroup). Each row keeps two
// accumulators of eight lanes, so five rows need ten registers and the two
// blocks of harmonics two more: within AVX-512's 32. Benchmark
// Build/Fourier100x100 at 1920 x 1080 on one thread, medians of 5 alternated
// runs (load 6.6-6.9): four rows by one block (the form before) 524 ms, four
// rows by two blocks 410 ms, five rows by two blocks 403 ms.
constexpr uint32_t kGroupRows = 5;

uint32_t nextGroup(size_t left) { return uint32_t(left < kGroupRows ? left : kGroupRows); }

}  // namespace

bool FourierMatrix::build(const double* element, size_t mw, size_t mh) {
    groupCount = 0;
    size_t rows = 0;
    std::unique_ptr<uint32_t[]> kept(new (std::nothrow) uint32_t[mh ? mh : 1]);
    if (!kept) return false;
    for (size_t r = 0; r < mh; ++r)
        for (size_t m = 0; m < mw; ++m)
            if (element[r * mw + m] != 0.0) {
                kept[rows++] = uint32_t(r);
                break;
            }
    size_t groups = 0;
    for (size_t left = rows; left > 0; left -= nextGroup(left)) ++groups;
    groupList.reset(new (std::nothrow) RowGroup[groups ? groups : 1]);
    columnStore.reset(new (std::nothrow) uint32_t[groups * mw + 1]);
    elementStore.reset(new (std::nothrow) double[rows * mw + 1]);
    if (!groupList || !columnStore || !elementStore) return false;
    uint32_t* column = columnStore.get();
    double* out = elementStore.get();
    size_t next = 0;
    for (size_t g = 0; g < groups; ++g) {
        RowGroup& group = groupList[g];
        group.rows = nextGroup(rows - next);
        for (uint32_t q = 0; q < group.rows; ++q) group.row[q] = kept[next + q];
        next += group.rows;
        group.columns = 0;
        group.column = column;
        group.element = out;
        for (size_t m = 0; m < mw; ++m) {
            bool any = false;
            for (uint32_t q = 0; q < group.rows; ++q) any |= element[group.row[q] * mw + m] != 0.0;
            if (!any) continue;
            column[group.columns++] = uint32_t(m);
            for (uint32_t q = 0; q < group.rows; ++q) *out++ = element[group.row[q] * mw + m];
        }
        column += group.columns;
    }
    groupCount = groups;
    return true;
}

#if defined(__GNUC__)
namespace {

typedef double Lanes __attribute__((vector_size(8 * sizeof(double))));
// A block from memory of any alignment (by reference: a vector passed by
// value would depend on the processor's calling convention).
TILBEX_ALWAYS_INLINE inline const Lanes& lanesAt(const double* p, Lanes& v) {
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One group of R rows into the two blocks' totals.
template <uint32_t R>
TILBEX_ALWAYS_INLINE inline void groupSums(const RowGroup& g, const double* sx, const double* sy, Lanes& total0,
                                           Lanes& total1) {
    Lanes a0[R], a1[R], t0, t1;
    for (uint32_t q = 0; q < R; ++q) a0[q] = a1[q] = Lanes{};
    const double* e = g.element;
    for (uint32_t i = 0; i < g.columns; ++i, e += R) {
        const double* x = sx + size_t(g.column[i]) * kPixels;
        const Lanes& x0 = lanesAt(x, t0);
        const Lanes& x1 = lanesAt(x + 8, t1);
        for (uint32_t q = 0; q < R; ++q) {
            a0[q] += e[q] * x0;
            a1[q] += e[q] * x1;
        }
    }
    for (uint32_t q = 0; q < R; ++q) {
        const double* y = sy + size_t(g.row[q]) * kPixels;
        total0 += a0[q] * lanesAt(y, t0);
        total1 += a1[q] * lanesAt(y + 8, t1);
    }
}

}  // namespace

TILBEX_VECTOR_FUNCTION(void, sums,
                       (const FourierMatrix& matrix, const double* sx, const double* sy, double* sum),
                       (matrix, sx, sy, sum)) {
    Lanes total0 = {}, total1 = {};
    const RowGroup* g = matrix.group();
    for (size_t n = matrix.groups(); n > 0; --n, ++g) {
        switch (g->rows) {
        case 1: groupSums<1>(*g, sx, sy, total0, total1); break;
        case 2: groupSums<2>(*g, sx, sy, total0, total1); break;
        case 3: groupSums<3>(*g, sx, sy, total0, total1); break;
        case 4: groupSums<4>(*g, sx, sy, total0, total1); break;
        default: groupSums<5>(*g, sx, sy, total0, total1); break;
        }
    }
    std::memcpy(sum, &total0, sizeof total0);
    std::memcpy(sum + 8, &total1, sizeof total1);
}
#else
void sums(const FourierMatrix& matrix, const double* sx, const double* sy, double* sum) {
    double total[kPixels] = {};
    const RowGroup* g = matrix.group();
    for (size_t n = matrix.groups(); n > 0; --n, ++g)
        for (uint32_t q = 0; q < g->rows; ++q) {
            double a[kPixels] = {};
            for (uint32_t i = 0; i < g->columns; ++i) {
                const double e = g->element[i * g->rows + q];
                const double* x = sx + size_t(g->column[i]) * kPixels;
                for (uint32_t p = 0; p < kPixels; ++p) a[p] += e * x[p];
            }
            const double* y = sy + size_t(g->row[q]) * kPixels;
            for (uint32_t p = 0; p < kPixels; ++p) total[p] += a[p] * y[p];
        }
    for (uint32_t p = 0; p < kPixels; ++p) sum[p] = total[p];
}
#endif

}  // namespace fourier
