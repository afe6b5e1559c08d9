/*
 * Lays out the hover card in three stages: `measureBox` gives the rectangle to measure a text in,
 * `of` stacks the measured texts into a card, and `place` puts that card near the pointer.
 */
#include "ui/PreviewLayout.h"

#include <algorithm>

namespace {
// At 96 dpi.
constexpr int32_t kMargin = 5;
constexpr int32_t kPictureTextLeft = 160;  // the thumbnail, its margins
}  // namespace

Box PreviewLayout::measureBox(bool picture, int32_t top, DisplayScale scale) {
    // Must match the left edge that `of` gives the texts: 165 with a picture at 96 dpi, 5 without.
    const int32_t left = scale.of(picture ? kPictureTextLeft : 0) + scale.of(kMargin);
    return Box{left, top, scale.of(kTextWidth), 1};
}

PreviewLayout PreviewLayout::of(bool picture, const Measure (&measures)[kTexts], DisplayScale scale) {
    PreviewLayout out;
    const int32_t margin = scale.of(kMargin);
    const int32_t textWidth = scale.of(kTextWidth);
    int32_t leastHeight = margin;
    if (picture) {
        const int32_t thumbnail = scale.of(kThumbnailSize);
        out.picture = Box{margin, margin, thumbnail, thumbnail};
        out.textLeft = scale.of(kPictureTextLeft);
        // The thumbnail is square, so its width with both margins, 160 at 96 dpi, is also the
        // least height.
        leastHeight = out.textLeft;
    }
    int32_t y = margin;
    // A card with a picture is never narrower than the picture with its margins.
    int32_t right = picture ? out.picture.right() : 0;
    for (int32_t i = 0; i < kTexts; ++i) {
        if (i == kTexts - 1) y += margin;  // the gap before the notes
        const Measure& m = measures[i];
        // An absent text keeps its zero-sized box and takes no height, so the next one moves up.
        if (!m.present || m.height <= 0) continue;
        out.texts[i] = Box{out.textLeft + margin, y, textWidth, m.height};
        y += m.height;
        // The card's width follows the measured text, not the full column width.
        right = std::max(right, out.textLeft + margin + m.width);
    }
    out.card = Extent{right + margin, std::max(y + margin, leastHeight)};
    return out;
}

Box PreviewLayout::place(int32_t cursorX, int32_t cursorY, const Extent& card, const Extent& fullScreen,
                         DisplayScale scale) {
    const int32_t gap = scale.of(kPointerGap);
    // At x 1800 on a 1920 screen, a card 330 wide would end at 2130, so it opens at 1470 instead.
    const int32_t x = cursorX + card.width > fullScreen.width ? cursorX - card.width : cursorX;
    const int32_t y = cursorY + card.height + gap > fullScreen.height ? cursorY - card.height - gap : cursorY + gap;
    return Box{x, y, card.width, card.height};
}
