#pragma once
#include <cstdint>

#include "ui/DisplayScale.h"
#include "ui/Geometry.h"

// The hover card: a 150 x 150 thumbnail at the left (when the entry has a
// picture), then a column of texts 150 pixels wide: title, derivation and,
// after a gap, the notes. The numbers are pixels at 96 dpi; every operation
// grows them by its `scale`, the thumbnail too (it is painted at that size).
struct PreviewLayout {
    static constexpr int32_t kThumbnailSize = 150;
    static constexpr int32_t kTextWidth = 150;
    static constexpr int32_t kTexts = 3;  // title, derivation, notes
    // Below the pointer by this much, or above it by this much and the card's height.
    static constexpr int32_t kPointerGap = 20;

    // What the text measured at the column's width: its width and height;
    // a text that is missing or empty has height 0.
    struct Measure {
        bool present = false;
        int32_t width = 0;
        int32_t height = 0;
    };

    int32_t textLeft = 0;
    Box picture;                 // zero-sized without a picture
    Box texts[kTexts];           // where each text is drawn, zero-sized when absent
    Extent card;

    // Where the column's texts are measured: the rectangle that the text at
    // `top` wraps in (its height is a placeholder).
    static Box measureBox(bool picture, int32_t top, DisplayScale scale = DisplayScale());
    // `measures` are title, derivation and notes, in that order, measured
    // in the screen's pixels.
    static PreviewLayout of(bool picture, const Measure (&measures)[kTexts], DisplayScale scale = DisplayScale());

    // Where a card of `card` size opens for the pointer at `cursor`: to its
    // right and below it, or to its left when the card would pass the right
    // edge of the full-screen area, above it when it would pass the bottom.
    static Box place(int32_t cursorX, int32_t cursorY, const Extent& card, const Extent& fullScreen,
                     DisplayScale scale = DisplayScale());
};
