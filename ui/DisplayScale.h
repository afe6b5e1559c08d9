#pragma once
#include <cstdint>

#include "ui/Geometry.h"

// The configuration interface is drawn for 96 dpi: its pictures and its
// layout numbers are pixels of a 96-dpi screen. On a screen of more dots per
// inch (120 and 144 are the usual steps) every one of them grows by dpi / 96,
// so that the dialog looks as it does at 96 dpi, only larger, and keeps pace
// with its text, which the system already draws at the screen's dpi.
//
// Integer arithmetic only: a layout is scaled when it is made, never per frame.
class DisplayScale {
public:
    static constexpr int32_t kBaseDpi = 96;
    // What a dpi outside this range (0 from a failed query, a corrupt
    // setting) is taken for: the base.
    static constexpr int32_t kLeastDpi = 48;
    static constexpr int32_t kMostDpi = 960;

    constexpr DisplayScale() = default;
    explicit constexpr DisplayScale(int32_t dpi) : dpi_(dpi >= kLeastDpi && dpi <= kMostDpi ? dpi : kBaseDpi) {}

    constexpr int32_t dpi() const { return dpi_; }
    constexpr bool isBase() const { return dpi_ == kBaseDpi; }

    // `pixels` of the 96-dpi layout at this dpi, rounded to the nearest
    // pixel, halves away from zero (as the system's MulDiv rounds, which the
    // pictures are scaled with).
    constexpr int32_t of(int32_t pixels) const {
        const int64_t product = int64_t(pixels) * dpi_;
        return static_cast<int32_t>(product >= 0 ? (product + kBaseDpi / 2) / kBaseDpi
                                                 : -((-product + kBaseDpi / 2) / kBaseDpi));
    }
    constexpr Extent of(const Extent& e) const { return Extent{of(e.width), of(e.height)}; }

    bool operator==(const DisplayScale& o) const { return dpi_ == o.dpi_; }
    bool operator!=(const DisplayScale& o) const { return dpi_ != o.dpi_; }

private:
    int32_t dpi_ = kBaseDpi;
};
