/*
 * Gives the show buffers in memory, a time that can be pinned to a seed, and the dimensions of its
 * pictures without loading any.
 */
#include "programs/tilbex/HeadlessHost.h"

#include "buffers/DisplayBuffer.h"
#include "exhibition/BitmapIds.h"
#include "exhibition/FrameStyle.h"

// The DirectX choice is ignored: both kinds of request get the same buffer in memory.
std::unique_ptr<Buffer> HeadlessHost::createBuffer(const Rect& placement, bool) {
    return std::make_unique<DisplayBuffer>(placement);
}

uint64_t HeadlessHost::currentFileTime() {
    // The seed becomes the generator's state: the high half is 0.
    return seeded_ ? uint64_t(seed_) : ExhibitionHost::currentFileTime();
}

void HeadlessHost::imageSize(uint32_t id, int32_t& width, int32_t& height) {
    // Set first, so that an id found neither in the switch nor among the frame pieces reports 0 x
    // 0.
    width = height = 0;
    switch (id) {
        case kBackgroundBitmap: width = height = 150; return;
        case kLogoBitmap: width = 213; height = 50; return;
        case kLoadingBitmap: width = 154; height = 91; return;
        case kNoPictureBitmap: width = 77; height = 76; return;
        default: break;
    }
    for (int s = 0; s < FrameStyle::kStyles; ++s)
        for (const FrameStyle::Picture& p : FrameStyle::style(s).pieces)
            if (p.bitmapId == id) {
                width = p.width;
                height = p.height;
                return;
            }
}
