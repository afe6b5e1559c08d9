/*
 * Reduces a run of frames to a list of per-frame means and a running tally of hue bins. addFrame
 * visits each pixel once, compares its channels with the copy kept of the frame before, overwrites
 * that copy and classes the pixel through binOf. Frames must therefore arrive in playing order.
 * The summaries are worked out afresh from the list and the tally and change neither, so they can
 * be asked for in the middle of a run.
 */
#include "programs/tilbex/FrameFigures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "buffers/PixelLock.h"

namespace {

// A pixel whose brightest channel is below this reads as black, and one
// whose channels lie closer together than kGreyChroma reads as grey: below
// these the eye names no hue, and a hue tally of shadows and near-whites
// would only count the noise of the last bits.
constexpr int kBlackLevel = 28;
constexpr int kGreyChroma = 24;

}  // namespace

int PaintingFigures::binOf(uint32_t pixel) {
    const int r = int((pixel >> 16) & 0xFFu), g = int((pixel >> 8) & 0xFFu), b = int(pixel & 0xFFu);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    // Black is decided before grey and hue, so a dark but saturated pixel such as (27, 0, 0)
    // counts as black.
    if (high < kBlackLevel) return kBlack;
    const int chroma = high - low;
    // Past this test chroma is at least kGreyChroma, so the divisions below cannot divide by zero.
    if (chroma < kGreyChroma) return kGrey;
    // Hue in degrees, as in HSV: six sectors of 60 between the primaries.
    double hue;
    if (high == r) hue = 60.0 * double(g - b) / chroma;
    else if (high == g) hue = 120.0 + 60.0 * double(b - r) / chroma;
    else hue = 240.0 + 60.0 * double(r - g) / chroma;
    // Red on top with more blue than green comes out negative: (200, 0, 100) gives -30, hence 330
    // and bin 11, rose. A hue of 350 passes the last bin, 365 / 30 = 12, and the remainder brings
    // it back to red.
    if (hue < 0) hue += 360.0;
    // Bins centred on red (0), orange (30), yellow (60) ...
    return int((hue + 15.0) / 30.0) % kHues;
}

const char* PaintingFigures::binName(int bin) {
    static const char* const names[kHues + 2] = {"red",  "orange", "yellow", "lime",    "green", "jade", "cyan",
                                                 "azure", "blue",  "violet", "magenta", "rose",  "grey", "black"};
    return bin >= 0 && bin < kHues + 2 ? names[bin] : "";
}

void PaintingFigures::addFrame(const PixelLock& pixels) {
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    Frame frame;
    // A frame without pixels still takes its place in the list, with zeros, and so counts as dark;
    // the copy of the last real frame and the bins stay as they were.
    if (count == 0 || !pixels.bits) {
        frames_.push_back(frame);
        return;
    }
    const bool first = previous_.empty();
    // Zeros let the first frame go through the same loop; the change summed against them is
    // discarded below.
    if (first) previous_.assign(count * 3, 0);
    uint64_t level = 0, change = 0, red = 0, green = 0, blue = 0;
    size_t i = 0;
    for (int32_t y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.bits + size_t(y) * size_t(pixels.pitch);
        for (int32_t x = 0; x < pixels.width; ++x, i += 3) {
            uint32_t p;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            const uint8_t c[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
            red += c[0];
            green += c[1];
            blue += c[2];
            for (int k = 0; k < 3; ++k) {
                change += uint64_t(std::abs(int(c[k]) - int(previous_[i + size_t(k)])));
                previous_[i + size_t(k)] = c[k];
            }
            ++bins_[size_t(binOf(p))];
        }
    }
    level = red + green + blue;
    frame.brightness = double(level) / double(count * 3);
    // The mean runs over all channels: if red alone rises by 30 in every pixel, motion is 10.
    frame.motion = first ? 0.0 : double(change) / double(count * 3);
    frame.colour = uint32_t(red / count) << 16 | uint32_t(green / count) << 8 | uint32_t(blue / count);
    frames_.push_back(frame);
}

double PaintingFigures::darkShare() const {
    if (frames_.empty()) return 0;
    size_t dark = 0;
    for (const Frame& f : frames_) dark += f.brightness < kDarkLevel ? 1 : 0;
    return double(dark) / double(frames_.size());
}

double PaintingFigures::meanMotion() const {
    if (frames_.size() < 2) return 0;
    double sum = 0;
    for (const Frame& f : frames_) sum += f.motion;
    // The first frame has no change to count, so motions of 0, 4 and 8 average 6, not 4.
    return sum / double(frames_.size() - 1);
}

std::vector<std::pair<int, double>> PaintingFigures::hueShares() const {
    uint64_t total = 0;
    for (uint64_t n : bins_) total += n;
    std::vector<std::pair<int, double>> shares;
    if (total == 0) return shares;
    for (size_t bin = 0; bin < bins_.size(); ++bin)
        if (bins_[bin]) shares.emplace_back(int(bin), double(bins_[bin]) / double(total));
    // A stable sort leaves bins of equal share in hue order.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const std::pair<int, double>& a, const std::pair<int, double>& b) { return a.second > b.second; });
    return shares;
}
