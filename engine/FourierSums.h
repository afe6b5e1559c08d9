#pragma once
// The double sum of the Fourier map for a group of pixels at once:
//   S[p] = sum over r of sy[r][p] * (sum over m of element(r, m) * sx[m][p]),
// every pixel summed in the order of the formula (m inner, r outer, each sum
// starting at +0.0), so the result is the formula's own to the last bit.
//
// The matrix is regrouped once per map (FourierMatrix): rows whose elements
// are all zero are dropped, the other rows are taken five at a time
// and each group keeps only the columns where one of its rows is not zero.
// Leaving out a zero element changes no bit when every harmonic is finite:
// its product is +0.0 or -0.0, and a sum that starts at +0.0 never becomes
// -0.0 in round-to-nearest (x + -x is +0.0, +0.0 + -0.0 is +0.0), so adding
// either zero leaves it as it was. The same holds for the outer sum, so a row
// whose inner sum is +0.0 can be left out too.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace fourier {

// Pixels summed together: two blocks of eight, each block one AVX-512
// register (two with AVX2); each element loaded once serves sixteen pixels.
// With five rows a group this took 0.77x the time of four rows by one block
// of eight (FourierSums.cpp, kGroupRows, has the figures).
constexpr uint32_t kPixels = 16;

// One group of matrix rows: the rows' numbers, and for each column kept its
// number and the group's elements in that column, row by row.
struct RowGroup {
    uint32_t rows;         // 1 .. 5
    uint32_t row[5];       // matrix row numbers, ascending
    uint32_t columns;      // columns kept
    const uint32_t* column;
    const double* element;  // columns * rows: element(row[q], column[i]) at i * rows + q
};

class FourierMatrix {
public:
    // Regroups the mw x mh elements (row by row, finite); false when out of
    // memory.
    bool build(const double* element, size_t mw, size_t mh);
    size_t groups() const { return groupCount; }
    const RowGroup* group() const { return groupList.get(); }

private:
    size_t groupCount = 0;
    std::unique_ptr<RowGroup[]> groupList;
    std::unique_ptr<uint32_t[]> columnStore;
    std::unique_ptr<double[]> elementStore;
};

// sx: harmonics [m][kPixels] for m = 0 .. mw - 1; sy: [r][kPixels] for
// r = 0 .. mh - 1; every value finite. Writes kPixels sums.
void sums(const FourierMatrix& matrix, const double* sx, const double* sy, double* sum);

}  // namespace fourier
