/*
 * Places the strip's four controls from their measured sizes, the buttons from the left edge and
 * the switches around the dialog's middle.
 */
#include "ui/StripLayout.h"

#include <algorithm>

namespace {
// At 96 dpi.
constexpr int32_t kGap = 5;
constexpr int32_t kSecondSwitchTop = 19;
}  // namespace

StripLayout StripLayout::of(int32_t dialogWidth, const Extent& about, const Extent& mode, const Extent& fullScreen,
                            const Extent& directX, DisplayScale scale) {
    StripLayout out;
    const int32_t gap = scale.of(kGap);
    // Both switches share this left edge, so the wider one is centred: widths 100 and 80 in a 400
    // dialog start at 150.
    const int32_t switchX = (dialogWidth - std::max(fullScreen.width, directX.width)) / 2;
    out.fullScreen = Box{switchX, 0, fullScreen.width, fullScreen.height};
    out.directX = Box{switchX, scale.of(kSecondSwitchTop), directX.width, directX.height};
    out.about = Box{gap, gap, about.width, about.height};
    out.mode = Box{about.width + 2 * gap, gap, mode.width, mode.height};
    return out;
}
