/*
 * Settles the column count in the constructor and derives the rows from it, so that every later
 * position and size is plain multiplication of those two counts.
 */
#include "ui/MuseumGrid.h"

#include <cmath>

namespace {
// At 96 dpi.
constexpr int32_t kRoomBelow = 12;
}  // namespace

MuseumGrid::MuseumGrid(uint32_t entries, int32_t rowHeight, int32_t columnWidth, int32_t headerHeight,
                       DisplayScale scale)
    : rowHeight_(rowHeight),
      columnWidth_(columnWidth),
      headerHeight_(headerHeight),
      optionGap_(scale.of(kOptionGap)),
      roomBelow_(scale.of(kRoomBelow)) {
    if (columnWidth > 0 && rowHeight > 0) {
        // Twice as wide as high means columns squared = 2 * entries * rowHeight / columnWidth: 100
        // entries of 104 x 13 give 5 columns and 20 rows, 520 x 260.
        const double wanted = std::ceil(std::sqrt(2.0 * entries * rowHeight / columnWidth));
        if (wanted > kLeastColumns) columns_ = static_cast<uint32_t>(wanted);
    }
    rows_ = (entries + columns_ - 1) / columns_;
}

Box MuseumGrid::option(uint32_t position) const {
    // An empty list has no rows, hence the guard against dividing by zero.
    const uint32_t column = rows_ ? position / rows_ : 0;
    const uint32_t row = rows_ ? position % rows_ : 0;
    return Box{static_cast<int32_t>(column) * columnWidth_, headerHeight_ + static_cast<int32_t>(row) * rowHeight_,
               columnWidth_ - optionGap_, rowHeight_};
}

Extent MuseumGrid::panel() const {
    return Extent{static_cast<int32_t>(columns_) * columnWidth_,
                  static_cast<int32_t>(rows_) * rowHeight_ + headerHeight_ + roomBelow_};
}
