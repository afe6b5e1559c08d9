#include "programs/web/WebShow.h"

#include "exhibition/Exhibition.h"
#include "exhibition/ScreenSaver.h"
#include "frontend/ViewerHost.h"
#include "programs/web/RgbaCopy.h"

WebShow::WebShow() = default;
WebShow::~WebShow() = default;

void WebShow::start(int32_t width, int32_t height) {
    exhibition_.reset();  // releases the museum: the next one reads the user's painting again
    image_.resize(width, height);
    rgba_.assign(size_t(image_.width()) * size_t(image_.height()) * 4, 0);
    if (!host_) host_ = std::make_unique<ViewerHost>(image_, pictures_, &captions_);
    exhibition_ = std::make_unique<Exhibition>(*host_);
    // The placeholder is shown for a tick before each compilation, which the
    // page waits for in the module's worker.
    exhibition_->compileOffThread();
    repaint();
}

int WebShow::tick() {
    if (!exhibition_) return ScreenSaver::kStopTimer;
    const int result = exhibition_->onTimer(PaintTarget{});
    if (result == ScreenSaver::kRepaint) {
        repaint();
        return result;
    }
    takeChanged();
    return result;
}

void WebShow::repaint() {
    captions_.clear();
    image_.fill(image_.bounds(), 0x000000);
    if (exhibition_) exhibition_->onPaint(PaintTarget{});
    image_.takeChanged();
    image_.markChanged(image_.bounds());
    takeChanged();
}

void WebShow::takeChanged() {
    changed_ = WindowImage::intersect(image_.takeChanged(), image_.bounds());
    if (!image_.pixels()) return;
    copyRectToRgba(image_.pixels(), image_.width(), changed_.left, changed_.top, changed_.width(),
                   changed_.height(), rgba_.data());
}
