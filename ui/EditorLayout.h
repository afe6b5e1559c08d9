#pragma once
#include "ui/DisplayScale.h"
#include "ui/Geometry.h"

// Where the script editor's page puts its picture, its script and its nine
// buttons: the picture at the left, the script beside it, the playback
// buttons centred under the picture and Expand, Help, Expose and Lose
// right-aligned under the script.
struct EditorLayout {
    static constexpr int kPlaybackButtons = 5;  // Reload, Rewind, Stop, Play, Step on
    // At 96 dpi; `of` scales them with the rest.
    static constexpr int32_t kGap = 10;         // between picture and script, above the buttons
    static constexpr int32_t kBelow = 34;       // the page's height under picture and script

    struct Parts {
        Extent playback[kPlaybackButtons];
        Extent expand, help, expose, lose;
    };

    Box picture;
    Box script;
    Box playback[kPlaybackButtons];
    Box expand, help, expose, lose;
    Extent page;

    // Normal: picture and script 280 high, at least 280 and 350 wide;
    // expanded: 400 high, at least 400 and 480 wide; all of it at 96 dpi,
    // grown by `scale`. The buttons' sizes are given at the screen's scale.
    static EditorLayout of(const Parts& parts, bool expanded, DisplayScale scale = DisplayScale());
};
