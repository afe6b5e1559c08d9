#include "ui/ConfigureLayout.h"

#include <algorithm>

namespace {
// At 96 dpi.
constexpr int32_t kPageMargin = 20;   // on each side of the page
constexpr int32_t kLeastInnerWidth = 200;
constexpr int32_t kLeastPageHeight = 50;
constexpr int32_t kHeaderRoom = 200;  // beside the header picture
constexpr int32_t kGap = 5;
}  // namespace

ConfigureLayout ConfigureLayout::of(const Parts& parts, DisplayScale scale) {
    ConfigureLayout out;
    const int32_t margin = scale.of(kPageMargin);
    const int32_t gap = scale.of(kGap);
    const int32_t innerWidth = std::max(parts.page.width + 2 * margin, scale.of(kLeastInnerWidth));
    const int32_t pageHeight = std::max(parts.page.height, scale.of(kLeastPageHeight));
    const int32_t pageTop = parts.header.height + parts.logo.height + 2 * gap;
    const int32_t buttonHeight = std::max(parts.save.height, parts.close.height);
    const int32_t height = pageTop + pageHeight + parts.save.height + 2 * gap;
    const int32_t width =
        std::max({innerWidth, parts.logo.width + 2 * gap, parts.header.width + scale.of(kHeaderRoom)});
    out.client = Extent{width, height};
    out.page = Box{(width - innerWidth) / 2 + margin, pageTop, parts.page.width, parts.page.height};
    out.close = Box{width - parts.close.width - gap, height - buttonHeight - gap, parts.close.width,
                    parts.close.height};
    out.save = Box{out.close.x - parts.save.width - gap, out.close.y, parts.save.width, parts.save.height};
    out.logo = Box{(width - parts.logo.width) / 2, parts.header.height + gap, parts.logo.width, parts.logo.height};
    out.strip = Box{0, height - buttonHeight - 2 * gap, std::max(0, out.save.x - gap), buttonHeight + 2 * gap};
    return out;
}

Box ConfigureLayout::place(bool first, const Box& current, const Extent& fullScreen) {
    if (first)
        return Box{(fullScreen.width - current.width) / 2, (fullScreen.height - current.height) / 2, current.width,
                   current.height};
    // Where it is; but a dialog that grew past the screen's right or bottom
    // edge (the editor expanded) comes back just far enough, never past the
    // left or top edge.
    Box placed = current;
    placed.x = std::max(0, std::min(placed.x, fullScreen.width - placed.width));
    placed.y = std::max(0, std::min(placed.y, fullScreen.height - placed.height));
    if (placed.x > current.x) placed.x = current.x;  // already off to the left: left alone
    if (placed.y > current.y) placed.y = current.y;
    return placed;
}
