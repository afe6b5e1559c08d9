#pragma once
#include <cstdint>

#include "ui/DisplayScale.h"
#include "ui/Geometry.h"

// The painting list: one option per museum entry under a header, filled
// column by column, with enough columns that the grid is about twice as wide
// as high and never fewer than three.
class MuseumGrid {
public:
    static constexpr int32_t kLeastColumns = 3;
    // Gap between neighbouring options in a row, at 96 dpi.
    static constexpr int32_t kOptionGap = 3;

    // The row height, column width and header height are the screen's
    // pixels (they come from the dialog's font); the gaps grow by `scale`.
    MuseumGrid(uint32_t entries, int32_t rowHeight, int32_t columnWidth, int32_t headerHeight,
               DisplayScale scale = DisplayScale());

    uint32_t columns() const { return columns_; }
    uint32_t rows() const { return rows_; }
    // The option of the entry at `position` (0-based).
    Box option(uint32_t position) const;
    // The whole list with its header and the room under the last row.
    Extent panel() const;

private:
    uint32_t columns_ = kLeastColumns;
    uint32_t rows_ = 0;
    int32_t rowHeight_;
    int32_t columnWidth_;
    int32_t headerHeight_;
    int32_t optionGap_;
    int32_t roomBelow_;
};
