/*
 * Computes message box rectangles from measured sizes. Both kinds start from `common`, raise the
 * client height to make room for the buttons, and only then place the buttons, because these hang
 * from the client's bottom right corner. `keepCentre` then fits a window around a wanted client
 * size.
 */
#include "ui/PopupLayout.h"

#include <algorithm>

namespace {
// At 96 dpi.
constexpr int32_t kGap = 5;

// The part every box shares: the figure at (0, 0), the text beside it.
PopupLayout common(const Extent& text, const Extent& icon, int32_t gap) {
    PopupLayout out;
    out.client = Extent{text.width + icon.width + 2 * gap, std::max(text.height + 2 * gap, icon.height)};
    out.icon = Box{0, 0, icon.width, icon.height};
    out.text = Box{icon.width + gap, gap, text.width, text.height};
    return out;
}
}  // namespace

PopupLayout PopupLayout::information(const Extent& text, const Extent& icon, const Extent& ok,
                                     DisplayScale scale) {
    const int32_t gap = scale.of(kGap);
    PopupLayout out = common(text, icon, gap);
    // A tall figure can already leave enough room. With text 40, button 23, figure 32 and gap 5
    // the height grows from 50 to 73, and the button starts at 50, one gap below the text.
    out.client.height = std::max(out.client.height, ok.height + text.height + 2 * gap);
    out.first = Box{out.client.width - ok.width - gap, out.client.height - ok.height, ok.width, ok.height};
    return out;
}

PopupLayout PopupLayout::question(const Extent& text, const Extent& icon, const Extent& yes, const Extent& no,
                                  DisplayScale scale) {
    const int32_t gap = scale.of(kGap);
    PopupLayout out = common(text, icon, gap);
    const int32_t buttonHeight = std::max(yes.height, no.height);
    out.client.height = std::max(out.client.height, text.height + buttonHeight + 2 * gap);
    out.second = Box{out.client.width - no.width - gap, out.client.height - buttonHeight, no.width, no.height};
    // "Yes" ends exactly where "No" begins; both tops come from the taller button, so they line
    // up.
    out.first = Box{out.second.x - yes.width, out.client.height - buttonHeight, yes.width, yes.height};
    return out;
}

Box keepCentre(const Box& window, const Extent& client, const Extent& wanted) {
    // The frame keeps its thickness, as window and client grow by the same amount. A client going
    // from 200 to 260 moves a window at 100 to 70.
    const int32_t dw = wanted.width - client.width;
    const int32_t dh = wanted.height - client.height;
    return Box{window.x - dw / 2, window.y - dh / 2, window.width + dw, window.height + dh};
}
