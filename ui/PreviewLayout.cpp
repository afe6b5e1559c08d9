/*
 * Lays out the hover card in two separate stages: of stacks the measured texts and derives the
 * card's size, and place puts a card of that size beside the pointer.
 */
#include "ui/PreviewLayout.h"

#include <algorithm>

namespace {
constexpr int32_t kMargin = 5;
constexpr int32_t kPictureTextLeft = 160;  // the thumbnail, its margins
}  // namespace

Box PreviewLayout::measureBox(bool picture, int32_t top) {
    const int32_t left = (picture ? kPictureTextLeft : 0) + kMargin;
    return Box{left, top, kTextWidth, 1};
}

PreviewLayout PreviewLayout::of(bool picture, const Measure (&measures)[kTexts]) {
    PreviewLayout out;
    int32_t leastHeight = kMargin;
    if (picture) {
        out.picture = Box{kMargin, kMargin, kThumbnailSize, kThumbnailSize};
        out.textLeft = kPictureTextLeft;
        leastHeight = kPictureTextLeft;
    }
    int32_t y = kMargin;
    // A card with a picture is never narrower than the picture with its margins.
    int32_t right = picture ? out.picture.right() : 0;
    for (int32_t i = 0; i < kTexts; ++i) {
        // Added before the presence test, so a card without notes keeps this gap too.
        if (i == kTexts - 1) y += kMargin;  // the gap before the notes
        const Measure& m = measures[i];
        // A skipped text leaves y alone, so the next one moves up into its place.
        if (!m.present || m.height <= 0) continue;
        out.texts[i] = Box{out.textLeft + kMargin, y, kTextWidth, m.height};
        y += m.height;
        right = std::max(right, out.textLeft + kMargin + m.width);
    }
    // With a picture and only a title of 100 x 16, right is 265 and y is 26, so the card is 270 x
    // 160: the thumbnail sets the height.
    out.card = Extent{right + kMargin, std::max(y + kMargin, leastHeight)};
    return out;
}

Box PreviewLayout::place(int32_t cursorX, int32_t cursorY, const Extent& card, const Extent& fullScreen) {
    // A card that ends exactly on the edge does not flip; at x 900, a 320 wide card on a 1024 wide
    // screen opens at 580.
    const int32_t x = cursorX + card.width > fullScreen.width ? cursorX - card.width : cursorX;
    const int32_t y = cursorY + card.height + kPointerGap > fullScreen.height ? cursorY - card.height - kPointerGap
                                                                               : cursorY + kPointerGap;
    return Box{x, y, card.width, card.height};
}
