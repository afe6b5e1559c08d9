#include "ui/EditorLayout.h"

#include <algorithm>

EditorLayout EditorLayout::of(const Parts& parts, bool expanded, DisplayScale scale) {
    const int32_t height = scale.of(expanded ? 400 : 280);
    const int32_t leastPicture = scale.of(expanded ? 400 : 280);
    const int32_t leastScript = scale.of(expanded ? 480 : 350);
    const int32_t gap = scale.of(kGap);

    EditorLayout l;
    int32_t playbackWidth = 0;
    for (const Extent& e : parts.playback) playbackWidth += e.width;
    const int32_t pictureWidth = std::max(playbackWidth, leastPicture);
    const int32_t y = height + gap;
    int32_t x = (pictureWidth - playbackWidth) / 2;
    for (int i = 0; i < kPlaybackButtons; ++i) {
        l.playback[i] = Box{x, y, parts.playback[i].width, parts.playback[i].height};
        x += parts.playback[i].width;
    }

    const int32_t rightWidth = parts.help.width + parts.expose.width + parts.lose.width;
    const int32_t scriptWidth = std::max(rightWidth, leastScript);
    const int32_t total = pictureWidth + scriptWidth + gap;
    l.lose = Box{total - parts.lose.width, y, parts.lose.width, parts.lose.height};
    l.expose = Box{l.lose.x - parts.expose.width, y, parts.expose.width, parts.expose.height};
    l.help = Box{l.expose.x - parts.help.width, y, parts.help.width, parts.help.height};
    l.expand = Box{l.help.x - gap - parts.expand.width, y, parts.expand.width, parts.expand.height};

    l.picture = Box{0, 0, pictureWidth, height};
    // Beside the picture as wide as it is laid out, so that wide playback
    // buttons never push the picture under the script.
    l.script = Box{pictureWidth + gap, 0, scriptWidth, height};
    l.page = Extent{total, height + scale.of(kBelow)};
    return l;
}
