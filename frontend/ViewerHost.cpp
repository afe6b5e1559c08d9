/*
 * Draws a show into a window image held in memory. Buffers made here report back through show(),
 * which copies their changed rectangle into the image, or they paint straight into the image's own
 * pixels when that is switched on and the placement fits. In that second case the lent rectangle
 * is remembered, and while the canvas is busy the picture, tile and fill calls cut it out of what
 * they draw.
 */
#include "frontend/ViewerHost.h"

#include <algorithm>

#include "exhibition/BitmapIds.h"
#include "frontend/PictureShelf.h"
#include "frontend/TextPainter.h"
#include "frontend/WindowImage.h"

namespace {

// The parts of `area` outside `hole`: above, below, left and right of it.
int outside(const Rect& area, const Rect& hole, Rect parts[4]) {
    // Clipped to the area first, so that no part reaches beyond it.
    Rect h = WindowImage::intersect(hole, area);
    if (WindowImage::isEmpty(h)) {
        parts[0] = area;
        return 1;
    }
    // The parts do not overlap. For an area of 0 to 100 both ways and a hole of 40 to 60, the
    // upper and lower bands take rows 0 to 40 and 60 to 100 at full width, the side parts only
    // rows 40 to 60. A hole touching an edge leaves an empty part there.
    parts[0] = Rect{area.left, area.top, area.right, h.top};
    parts[1] = Rect{area.left, h.bottom, area.right, area.bottom};
    parts[2] = Rect{area.left, h.top, h.left, h.bottom};
    parts[3] = Rect{h.right, h.top, area.right, h.bottom};
    return 4;
}

}  // namespace

ViewerHost::ViewerHost(WindowImage& image, PictureShelf& pictures, TextPainter* text)
    : image_(image), pictures_(pictures), text_(text) {}

Rect ViewerHost::clientRect() const { return image_.bounds(); }

std::unique_ptr<Buffer> ViewerHost::createBuffer(const Rect& placement, bool) {
    std::unique_ptr<DisplayBuffer> buffer;
    Rect inside = WindowImage::intersect(placement, image_.bounds());
    // The placement must lie wholly inside the image: a canvas sticking out would have its rows
    // written over neighbouring pixels or past the end.
    if (canvasInImage_ && image_.pixels() && !WindowImage::isEmpty(inside) && inside.left == placement.left &&
        inside.top == placement.top && inside.right == placement.right && inside.bottom == placement.bottom) {
        uint32_t* at = image_.pixels() + size_t(placement.top) * size_t(image_.stride()) + size_t(placement.left);
        // The buffer starts at the placement's top-left pixel and steps by whole image rows; the
        // stride counts pixels, hence the 4 bytes each.
        buffer = std::make_unique<DisplayBuffer>(placement, reinterpret_cast<uint8_t*>(at), image_.stride() * 4);
        lent_ = placement;
    } else {
        buffer = std::make_unique<DisplayBuffer>(placement);
        // This canvas has its own memory, so there is nothing in the image to keep clear of.
        lent_ = Rect{};
    }
    buffer->setSink(this);
    return buffer;
}

uint64_t ViewerHost::currentFileTime() {
    // The seed becomes the generator's state: the high half is 0.
    return seeded_ ? uint64_t(seed_) : ExhibitionHost::currentFileTime();
}

void ViewerHost::imageSize(uint32_t bitmapId, int32_t& width, int32_t& height) {
    const PictureShelf::Picture& p = pictures_.find(bitmapId);
    width = p.width;
    height = p.height;
}

void ViewerHost::drawImage(const PaintTarget&, uint32_t bitmapId, int32_t x, int32_t y, const Rect* clip) {
    const PictureShelf::Picture& p = pictures_.find(bitmapId);
    if (p.pixels.empty()) return;
    Rect parts[4];
    // Without a clip the whole image may be drawn on.
    const int count = outside(clip ? *clip : image_.bounds(), keptCanvas(), parts);
    for (int i = 0; i < count; ++i)
        image_.copy(reinterpret_cast<const uint8_t*>(p.pixels.data()), p.width, p.height, p.width * 4, x, y,
                    parts[i], p.keyed, kKeyColour);
}

void ViewerHost::tileImage(const PaintTarget&, uint32_t bitmapId, const Rect& area, const Rect* exclude) {
    const PictureShelf::Picture& p = pictures_.find(bitmapId);
    if (p.pixels.empty() || WindowImage::isEmpty(area)) return;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(p.pixels.data());
    // The parts of the area outside `exclude`, and outside a kept canvas.
    Rect first[4], parts[16];
    int count = 0;
    const int firstCount = outside(area, exclude ? *exclude : Rect{}, first);
    // Up to four parts, each cut into up to four again, fill at most the 16 places.
    for (int i = 0; i < firstCount; ++i) count += outside(first[i], keptCanvas(), parts + count);
    for (int i = 0; i < count; ++i) {
        Rect clip = WindowImage::intersect(parts[i], image_.bounds());
        if (WindowImage::isEmpty(clip)) continue;
        // Only the tiles that reach into the clip; they keep the area's grid.
        int64_t firstX = area.left + (int64_t(clip.left) - area.left) / p.width * p.width;
        // Rounded down to a tile edge counted from the area's top: top 10, tiles 16 high and a
        // clip from 50 give 10 + 40 / 16 * 16 = 42, the row that covers 50. The 64-bit steps
        // cannot overflow near the largest coordinate.
        int64_t firstY = area.top + (int64_t(clip.top) - area.top) / p.height * p.height;
        for (int64_t y = firstY; y < clip.bottom; y += p.height)
            for (int64_t x = firstX; x < clip.right; x += p.width)
                image_.copy(bits, p.width, p.height, p.width * 4, int32_t(x), int32_t(y), clip);
    }
}

void ViewerHost::fillRect(const PaintTarget&, const Rect& area, uint32_t colour) {
    Rect parts[4];
    const int count = outside(area, keptCanvas(), parts);
    for (int i = 0; i < count; ++i) image_.fill(parts[i], colour);
}

void ViewerHost::drawText(const PaintTarget&, const char* text, int32_t x, int32_t y) {
    if (text_ && text && *text) text_->write(image_, text, x, y, 0x000000);
}

void ViewerHost::measureText(const char* text, int32_t& width, int32_t& height) {
    // Without a text painter a caption takes no room.
    width = height = 0;
    if (text_ && text) text_->measure(text, width, height);
}

int ViewerHost::show(const DisplayBuffer& buffer, const PaintTarget&) {
    const Rect& clip = buffer.clip();
    if (!buffer.bits() || WindowImage::isEmpty(clip)) return 0;
    const Rect place = buffer.placement();
    // The clip is relative to the buffer: left 8, top 2 and a pitch of 2560 start 2 * 2560 + 32 =
    // 5152 bytes in. The same offsets are added to the placement for the target.
    const uint8_t* bits = buffer.bits() + size_t(clip.top) * size_t(buffer.pitch()) + size_t(clip.left) * 4;
    image_.copy(bits, clip.width(), clip.height(), buffer.pitch(), place.left + clip.left, place.top + clip.top,
                image_.bounds());
    return 1;
}
