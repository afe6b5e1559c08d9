#include "exhibition/Exhibition.h"

#include <algorithm>

#include "buffers/StandInBuffer.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "exhibition/BitmapIds.h"
#include "exhibition/ExhibitionHost.h"
#include "exhibition/FrameStyle.h"
#include "exhibition/PatternCompiler.h"
#include "script/Template.h"
#include "settings/SettingsStore.h"

Exhibition::Exhibition(ExhibitionHost& host) : ScreenSaver(host) {
    // Must come before layOutCanvas, which draws random numbers for the canvas's shape and place.
    Random::seedFromFileTime(host_.currentFileTime());

    bool preview = isPreviewSized();
    // A preview fills its window and leaves the FullScreen and DirectX settings unread.
    if (preview) {
        fullScreen_ = true;
        directX_ = false;
    } else {
        fullScreen_ = SettingsStore::readInt("FullScreen", 0) != 0;
        directX_ = SettingsStore::readInt("DirectX", 0) != 0;
        // The fallback is stored too, so later runs start with DirectX off.
        if (directX_ && !host_.isDirectDrawAvailable()) {
            directX_ = false;
            SettingsStore::writeInt("DirectX", 0);
        }
    }

    templateId_ = SettingsStore::readInt("TemplateId", 0);
    template_ = Museum::instance()->find(uint32_t(templateId_));
    // A disabled template counts as none: the placeholder shows "No picture" and the first tick
    // stops the timer.
    if (template_ && !template_->isEnabled()) template_ = nullptr;

    noPictureImage_ = kNoPictureBitmap;
    // Image 0 makes drawPlaceholder stop after its black fill, so a preview shows no loading
    // picture.
    loadingImage_ = preview ? 0u : uint32_t(kLoadingBitmap);

    // The style first: the layout leaves room for its frame.
    frameStyle_ = template_ ? FrameStyle::forFrame(template_->frame()) : 0;
    layOutCanvas();
}

Exhibition::~Exhibition() {
    compiler_.reset();
    ahead_ = Ahead{};
    pattern_.reset();
    seat_.reset();
    buffer_.reset();
    Museum::release();
}

void Exhibition::compileOffThread(bool ahead) {
    if (!compiler_) {
        compiler_ = std::make_unique<PatternCompiler>();
        compiler_->watch(*Museum::instance());
        compiler_->setWake([this] { host_.compileFinished(); });
    }
    // Without threads of its own a compilation ahead would run on the show's
    // thread between two frames.
    compileAhead_ = ahead && compiler_->threaded();
}

bool Exhibition::aheadReady() const { return ahead_.seat && compiler_->running() && compiler_->finished(); }

bool Exhibition::compiling() const { return compiler_ && !ahead_.seat && compiler_->running(); }

CompileStop* Exhibition::compileStop() const { return compiler_ ? &compiler_->stop() : nullptr; }

void Exhibition::releaseBuffer() {
    pattern_.reset();
    seat_.reset();
    buffer_.reset();
}

// Places a canvas of proportion p (width / height) at three quarters of the largest size that
// fits. In a window of 1920 x 1080 with p = 1 it is 810 x 810; mx is 910, so x runs from 100 at r1
// = 0 to 1010 at Random::kMax, leaving at least 100 pixels on either side. Where less than 200
// pixels are spare, mx or my is 0 and the canvas is centred in that direction.
Rect Exhibition::canvasFor(int32_t W, int32_t H, double p, int r1, int r2) {
    double w = 0.75 * std::min(p * H, double(W));
    double h = w / p;
    int64_t cw = std::max<int64_t>(1, int64_t(w));
    int64_t ch = std::max<int64_t>(1, int64_t(h));
    int64_t mx = std::max<int64_t>(0, W - cw - 200);
    int64_t my = std::max<int64_t>(0, H - ch - 200);
    // mx is 64 bits wide, so the product with r1 cannot overflow an int.
    int64_t x = (r1 * mx) / Random::kMax - mx / 2 + (W - cw) / 2;
    int64_t y = (r2 * my) / Random::kMax - my / 2 + (H - ch) / 2;
    return Rect{int32_t(x), int32_t(y), int32_t(x + cw), int32_t(y + ch)};
}

// Moves the canvas up, size unchanged, until `below` pixels fit under it, but not past the
// window's top. With height 1080, below 60 and bottom 1050 the overflow is 30: a top of 240
// becomes 210, while a top of 10 becomes 0 and 20 pixels still stick out.
Rect Exhibition::keepInside(const Rect& canvas, int32_t height, int32_t below) {
    int64_t overflow = int64_t(canvas.bottom) + below - height;
    if (overflow <= 0) return canvas;
    int32_t up = int32_t(std::min<int64_t>(overflow, std::max<int32_t>(0, canvas.top)));
    return Rect{canvas.left, canvas.top - up, canvas.right, canvas.bottom - up};
}

Rect Exhibition::placeCanvas(int style) const {
    Rect client = host_.clientRect();
    Rect canvas{0, 0, client.width(), client.height()};
    if (fullScreen_) return canvas;
    double p = template_ ? template_->proportion() : 0.0;
    if (!(p > 0.0)) p = 0.8 + 0.6 * Random::next() / double(Random::kMax);
    int r1 = Random::next();
    int r2 = Random::next();
    canvas = canvasFor(client.width(), client.height(), p, r1, r2);
    int32_t leftW, topH, rightW, bottomH;
    frameEdges(style, leftW, topH, rightW, bottomH);
    return keepInside(canvas, client.height(), bottomH + captionDepth());
}

void Exhibition::layOutCanvas() {
    // A compilation under way ends first: it uses the buffer, the template
    // and the random generator. A next painting laid out for the old
    // canvas is forgotten with it.
    if (compiler_) compiler_->cancel();
    ahead_ = Ahead{};
    aheadTried_ = false;
    canvasRect_ = placeCanvas(frameStyle_);
    pattern_.reset();
    seat_.reset();
    buffer_ = host_.createBuffer(canvasRect_, directX_);
}

void Exhibition::startAhead() {
    aheadTried_ = true;
    if (!compileAhead_ || !compiler_ || !template_ || !buffer_) return;
    // What the next canvas will be, foreseen from the buffer on show: the
    // same one in the full-screen presentation; else one of the new size
    // whose rows lie as this one's do (packed, or in a window's image).
    // A DirectDraw surface's rows lie as its driver chooses: a new canvas
    // cannot be foreseen, and is laid out and made at the end of this
    // painting, before anything draws from the random generator.
    if (!fullScreen_ && buffer_->presentation() == Presentation::DirectDraw) return;
    PixelLock now;
    buffer_->lock(now);
    buffer_->unlock(now);
    ahead_.frameStyle = FrameStyle::forFrame(template_->frame());
    ahead_.canvas = placeCanvas(ahead_.frameStyle);
    PixelLock next = now;
    if (ahead_.canvas != buffer_->placement()) {
        next.width = ahead_.canvas.width();
        next.height = ahead_.canvas.height();
        next.pitch = now.pitch == now.width * 4 ? next.width * 4 : now.pitch;
    }
    ahead_.seat = std::make_unique<StandInBuffer>(ahead_.canvas, buffer_->presentation(), next);
    ahead_.randomState = Random::state();
    // When no thread can be had the canvas stays laid out, and the end of
    // this painting makes the next one on it, as it would have.
    compiler_->start(*template_, *ahead_.seat, PatternCompiler::Purpose::Ahead);
}

int Exhibition::handOver() {
    // The painting before has gone (its pattern first, then what it drew
    // through); the next one takes its canvas, and in the full-screen
    // presentation the same buffer.
    seat_ = std::move(ahead_.seat);
    seatRandomState_ = ahead_.randomState;
    canvasRect_ = ahead_.canvas;
    frameStyle_ = ahead_.frameStyle;
    if (!fullScreen_) buffer_.reset();
    if (!buffer_) buffer_ = host_.createBuffer(canvasRect_, directX_);
    if (!compiler_->running()) {
        seat_.reset();
        return 0;
    }
    // Not made yet: its placeholder shows until it is, as it would have,
    // and from now on the show waits for it.
    if (!compiler_->finished()) {
        compiler_->wakeWhenFinished();
        return kRepaint;
    }
    return patternMade(compiler_->take());
}

Pattern* Exhibition::seated(Pattern* made) {
    std::unique_ptr<StandInBuffer> seat = std::move(seat_);
    if (!seat || !made) {
        // The stand-in goes after the pattern that draws through it.
        delete made;
        return nullptr;
    }
    if (buffer_ && seat->attach(*buffer_)) {
        seat_ = std::move(seat);
        return made;
    }
    // A canvas of another shape than foreseen (a host whose buffers' rows
    // lie otherwise than the one before's): the painting is made for it here
    // and now, as the show without threads makes it.
    // It draws the random numbers the first making drew, and the generator
    // then goes on from where it is now.
    Template* painting = made->sourceTemplate();
    delete made;
    seat.reset();
    if (!painting || !buffer_) return nullptr;
    const uint32_t now = Random::state();
    Random::setState(seatRandomState_);
    Pattern* remade = painting->createPattern(*buffer_);
    Random::setState(now);
    if (remade && dynamic_cast<MultiTemplate*>(template_)) remade = new MultiTemplate::Proxy(remade);
    return remade;
}

int Exhibition::onTimer(const PaintTarget& target) {
    if (compiling()) {
        // The placeholder stays until the compilation has ended.
        if (!compiler_->finished()) return kPainted;
        return patternMade(compiler_->take());
    }
    if (pattern_ && buffer_) {
        if (pattern_->advance()) {
            pattern_->paint();
            buffer_->present(target);
            paintedFrame_ = true;
            // The next painting is made while this one is on show, from its
            // first frame on, so that it follows without a wait.
            if (!aheadTried_) startAhead();
            return kPainted;
        }
        // A painting that ended before its first frame would be compiled
        // again at every tick, its placeholder flashing: it is dropped, and
        // the placeholder of no picture stays. A playlist moves on instead.
        if (!paintedFrame_ && !dynamic_cast<MultiTemplate*>(template_)) {
            pattern_.reset();
            seat_.reset();
            template_ = nullptr;
            return kRepaint;
        }
        // The painting has ended. In the framed presentation the next one
        // gets a new canvas; the pattern goes before the buffer it draws into.
        pattern_.reset();
        seat_.reset();
        if (ahead_.seat) {
            if (int result = handOver()) return result;
        } else if (!fullScreen_) {
            buffer_.reset();
        }
    }
    if (!template_) return kStopTimer;
    frameStyle_ = FrameStyle::forFrame(template_->frame());
    if (!buffer_) layOutCanvas();
    // Off the window's thread the new canvas shows its placeholder meanwhile.
    if (buffer_ && compiler_ && compiler_->start(*template_, *buffer_)) return kRepaint;
    return patternMade(buffer_ ? template_->createPattern(*buffer_) : nullptr);
}

int Exhibition::patternMade(Pattern* made) {
    if (seat_) made = seated(made);
    pattern_.reset(made);
    paintedFrame_ = false;
    aheadTried_ = false;
    // A painting that cannot be made is dropped; a playlist has already moved
    // on to its next painting and is asked again at the next tick, on a
    // canvas laid out for that painting.
    if (!pattern_) {
        if (!dynamic_cast<MultiTemplate*>(template_)) template_ = nullptr;
        else if (!fullScreen_) buffer_.reset();
    }
    return kRepaint;
}

// The title comes from the pattern's source, as template_ itself may be a playlist.
const char* Exhibition::captionTitle() const {
    if (pattern_) {
        Template* source = pattern_->sourceTemplate();
        return source ? source->title() : "";
    }
    return template_ ? "Loading..." : "No picture";
}

const char* Exhibition::captionDerivation() const {
    if (pattern_) {
        Template* source = pattern_->sourceTemplate();
        return source ? source->derivation() : "";
    }
    return "";
}

void Exhibition::frameEdges(int styleIndex, int32_t& leftW, int32_t& topH, int32_t& rightW,
                            int32_t& bottomH) const {
    const FrameStyle& style = FrameStyle::style(styleIndex);
    int32_t unused = 0;
    host_.imageSize(style.pieces[FrameStyle::LeftEdge].bitmapId, leftW, unused);
    host_.imageSize(style.pieces[FrameStyle::TopEdge].bitmapId, unused, topH);
    host_.imageSize(style.pieces[FrameStyle::RightEdge].bitmapId, rightW, unused);
    host_.imageSize(style.pieces[FrameStyle::BottomEdge].bitmapId, unused, bottomH);
}

Rect Exhibition::frameRect() const {
    int32_t leftW, topH, rightW, bottomH;
    frameEdges(frameStyle_, leftW, topH, rightW, bottomH);
    const Rect& c = canvasRect_;
    return Rect{c.left - leftW, c.top - topH, c.right + rightW, c.bottom + bottomH};
}

namespace {

// The label's room around its lines: the title starts 2 pixels above the
// frame's outer edge, so the card begins under the frame and shows from its
// edge down.
constexpr int32_t kLabelPadX = 6;
constexpr int32_t kLabelPadTop = 3;
constexpr int32_t kLabelPadBottom = 2;

}  // namespace

// Both values fall back to kMinLineSpacing when the text measures no height, so the label keeps
// its depth.
void Exhibition::captionLines(int32_t& fontHeight, int32_t& spacing) const {
    int32_t unused = 0;
    fontHeight = 0;
    host_.measureText("Ag", unused, fontHeight);
    spacing = std::max(kMinLineSpacing, fontHeight);
    if (fontHeight <= 0) fontHeight = kMinLineSpacing;
}

// Depth of the label below the frame's outer edge, for two lines even if the derivation turns out
// empty: the canvas is placed before its pattern, and so its texts, exist. Spacing 18 and font
// height 16 give 34. It must agree with the label's bottom in caption().
int32_t Exhibition::captionDepth() const {
    int32_t fontHeight, spacing;
    captionLines(fontHeight, spacing);
    // The shadow may fall off the window's edge.
    return -2 + spacing + fontHeight + kLabelPadBottom;
}

Exhibition::Caption Exhibition::caption() const {
    Rect frame = frameRect();
    int32_t fontHeight, spacing;
    captionLines(fontHeight, spacing);
    Caption c;
    c.x = frame.left + 10;
    c.titleY = frame.bottom - 2;
    c.derivationY = c.titleY + spacing;
    int32_t titleW = 0, derivationW = 0, unused = 0;
    const char* title = captionTitle();
    const char* derivation = captionDerivation();
    if (*title) host_.measureText(title, titleW, unused);
    if (*derivation) host_.measureText(derivation, derivationW, unused);
    int32_t width = std::max(titleW, derivationW);
    // Without a measured line there is no label to draw.
    if (width <= 0) return c;
    int32_t lastY = *derivation ? c.derivationY : c.titleY;
    // With the frame's left at 100 and bottom at 900, font height 16 and spacing 18, the card
    // starts at (104, 895) and ends at 934 with two lines, or at 916 with the title alone.
    c.label = Rect{c.x - kLabelPadX, c.titleY - kLabelPadTop, c.x + width + kLabelPadX,
                   lastY + fontHeight + kLabelPadBottom};
    return c;
}

void Exhibition::onPaint(const PaintTarget& target) {
    if (!fullScreen_) {
        const FrameStyle& style = FrameStyle::style(frameStyle_);
        int32_t sizes[FrameStyle::kPieces][2];
        for (int i = 0; i < FrameStyle::kPieces; ++i)
            host_.imageSize(style.pieces[i].bitmapId, sizes[i][0], sizes[i][1]);
        auto id = [&](FrameStyle::Piece piece) { return style.pieces[piece].bitmapId; };
        auto width = [&](FrameStyle::Piece piece) { return sizes[piece][0]; };
        auto height = [&](FrameStyle::Piece piece) { return sizes[piece][1]; };
        const int32_t L = canvasRect_.left, T = canvasRect_.top, R = canvasRect_.right, B = canvasRect_.bottom;
        const int32_t leftW = width(FrameStyle::LeftEdge), rightW = width(FrameStyle::RightEdge);
        const int32_t topH = height(FrameStyle::TopEdge), bottomH = height(FrameStyle::BottomEdge);

        // The wall, around the frame's outer rectangle.
        Rect outer{L - leftW, T - topH, R + rightW, B + bottomH};
        host_.tileImage(target, id(FrameStyle::Wall), host_.clientRect(), &outer);

        // The label on the wall, its top under the frame.
        const Caption text = caption();
        const Rect& label = text.label;
        if (label.width() > 0) {
            // The shadow goes first, so that the label covers all but its offset rim.
            host_.fillRect(target,
                           Rect{label.left + kShadowOffset, label.top + kShadowOffset, label.right + kShadowOffset,
                                label.bottom + kShadowOffset},
                           kShadowColour);
            host_.fillRect(target, label, kLabelColour);
        }

        // The label reaches 5 pixels into the frame's rectangle, so the frame is drawn after it.
        host_.drawImage(target, id(FrameStyle::TopLeft), L - width(FrameStyle::TopLeft),
                        T - height(FrameStyle::TopLeft), nullptr);
        host_.drawImage(target, id(FrameStyle::TopRight), R, T - height(FrameStyle::TopRight), nullptr);
        host_.drawImage(target, id(FrameStyle::BottomLeft), L - width(FrameStyle::BottomLeft), B, nullptr);
        host_.drawImage(target, id(FrameStyle::BottomRight), R, B, nullptr);

        // Edges span just the canvas's sides; the corners fill the rest.
        host_.tileImage(target, id(FrameStyle::TopEdge), Rect{L, T - topH, R, T}, nullptr);
        host_.tileImage(target, id(FrameStyle::RightEdge), Rect{R, T, R + rightW, B}, nullptr);
        host_.tileImage(target, id(FrameStyle::BottomEdge), Rect{L, B, R, B + bottomH}, nullptr);
        host_.tileImage(target, id(FrameStyle::LeftEdge), Rect{L - leftW, T, L, B}, nullptr);

        // Text comes last: the title starts 2 pixels inside the frame's rectangle, and the label's
        // fill would hide it.
        host_.drawText(target, captionTitle(), text.x, text.titleY);
        host_.drawText(target, captionDerivation(), text.x, text.derivationY);
    }
    // A buffer without a pattern is not presented, as during a compilation.
    if (pattern_ && buffer_) {
        buffer_->present(target);
        return;
    }
    drawPlaceholder(target);
}

void Exhibition::drawPlaceholder(const PaintTarget& target) {
    host_.fillRect(target, canvasRect_, 0x000000);
    uint32_t image = template_ ? loadingImage_ : noPictureImage_;
    if (!image) return;
    int32_t w = 0, h = 0;
    host_.imageSize(image, w, h);
    if (w <= 0 || h <= 0) return;
    // An image larger than the canvas starts outside it: 154 pixels in a width of 100 gives left -
    // 27.
    int32_t x = canvasRect_.left + (canvasRect_.width() - w) / 2;
    int32_t y = canvasRect_.top + (canvasRect_.height() - h) / 2;
    host_.drawImage(target, image, x, y, &canvasRect_);
}
