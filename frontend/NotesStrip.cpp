/*
 * Lays a message out once into an off-screen strip, then shows a growing or shrinking part of it
 * over a picture. Setting the text or the width rebuilds the lines and the strip and sets the
 * target height; each step moves the shown height towards that target, and drawing copies only the
 * rows now in view. Without a text painter the strip is still sized and drawn, but has no words.
 */
#include "frontend/NotesStrip.h"

#include <algorithm>

#include "frontend/TextPainter.h"

namespace {

// The text sits 3 pixels in from the strip's left, right and top edges; the
// strip is 12 pixels taller than the text.
constexpr int32_t kInset = 3;
// With the text starting 3 pixels down, 9 of these are left below the last line.
constexpr int32_t kExtraHeight = 12;
// Without a font the strip still shows, as tall as one line would be.
constexpr int32_t kBareLineHeight = 13;

}  // namespace

// Both arguments are kept by pointer and reference, not copied, so they must outlive the strip.
NotesStrip::NotesStrip(TextPainter* text, const PictureShelf::Picture& background)
    : painter_(text), background_(background) {}

void NotesStrip::setText(const std::string& text) {
    text_ = text;
    if (text_.empty()) {
        // The old lines and strip stay as they are, so that there is still something to draw while
        // it slides away.
        target_ = 0;
        return;
    }
    layOut();
    height_ = 0;
    target_ = strip_.height();
}

void NotesStrip::setWidth(int32_t width) {
    width = std::max<int32_t>(0, width);
    if (width == width_) return;
    width_ = width;
    if (text_.empty()) return;
    layOut();
    target_ = strip_.height();
    // A wider strip may need fewer lines; the shown height is cut at once to the new full height,
    // while a taller strip slides on from where it is.
    height_ = std::min(height_, target_);
}

bool NotesStrip::step() {
    if (height_ == target_) return false;
    int32_t d = int32_t((target_ - height_) * 3 / 4);
    // The division gives 0 when one pixel is left, which would stall the slide. Going away from
    // 40, the heights are 10, 3, 1 and 0.
    if (d == 0) d = target_ > height_ ? 1 : -1;
    height_ += d;
    return true;
}

void NotesStrip::layOut() {
    // Lines broken at blanks to fit between the insets; a word wider than
    // that gets a line of its own and is cut off at the edge.
    lines_.clear();
    const int32_t room = width_ - 2 * kInset;
    int32_t w = 0, h = 0;
    lineHeight_ = kBareLineHeight;
    if (painter_) {
        painter_->measure("Ag", w, h);
        if (h > 0) lineHeight_ = h;
    }
    size_t start = 0;
    // The <= lets a text ending in a newline add one last empty line.
    while (start <= text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        std::string line;
        size_t at = start;
        while (at < end) {
            size_t blank = text_.find(' ', at);
            if (blank == std::string::npos || blank > end) blank = end;
            std::string word = text_.substr(at, blank - at);
            std::string longer = line.empty() ? word : line + " " + word;
            if (painter_) painter_->measure(longer.c_str(), w, h);
            // An empty line takes its word unmeasured, so an overlong word cannot push empty
            // lines. Without a painter only newlines break lines.
            if (!line.empty() && painter_ && w > room) {
                lines_.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = blank + 1;
        }
        lines_.push_back(line);
        start = end + 1;
    }
    // Two lines of 13 pixels make a strip of 2 * 13 + 12 = 38.
    strip_.resize(width_, int32_t(lines_.size()) * lineHeight_ + kExtraHeight);
    render();
}

void NotesStrip::render() {
    const int32_t w = strip_.width(), h = strip_.height();
    const int32_t bw = background_.width, bh = background_.height;
    // Leaving here on a zero width also keeps the tiling loop below from stepping by 0 for ever.
    if (bw <= 0 || bh <= 0 || background_.pixels.empty()) {
        strip_.fill(strip_.bounds(), kBandColour);
    } else {
        if (h - bh > 0) strip_.fill(Rect{0, 0, w, h - bh}, kBandColour);
        const uint8_t* bits = reinterpret_cast<const uint8_t*>(background_.pixels.data());
        // The tiles end at the strip's bottom row; on a strip lower than the tile, h - bh is
        // negative and they start above its top.
        for (int32_t x = 0; x < w; x += bw) strip_.copy(bits, bw, bh, bw * 4, x, h - bh, strip_.bounds());
    }
    if (!painter_) return;
    for (size_t i = 0; i < lines_.size(); ++i)
        painter_->write(strip_, lines_[i].c_str(), kInset, kInset + int32_t(i) * lineHeight_, kTextColour);
}

void NotesStrip::drawOver(WindowImage& image, const Rect& area) const {
    if (height_ <= 0 || !strip_.pixels()) return;
    const int32_t shown = std::min(height_, strip_.height());
    const int32_t pitch = strip_.width() * 4;
    // Skips the hidden upper rows: with 30 of 40 showing, the copy starts at row 10, so the lower
    // edge comes into view first.
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(strip_.pixels()) +
                          size_t(strip_.height() - shown) * size_t(pitch);
    image.copy(bits, strip_.width(), shown, pitch, area.left, area.top, area);
}
