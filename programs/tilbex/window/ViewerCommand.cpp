// tilbex show [SOURCE] [--fullscreen|--framed] [--size WxH] [--fps] [--saver] [--root|--window-id ID] ...
// The museum in a window: the show of the screen saver, on Linux.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/Pattern.h"
#include "exhibition/Exhibition.h"
#include "frontend/PictureShelf.h"
#include "frontend/Utf8.h"
#include "frontend/ViewerHost.h"
#include "frontend/WindowImage.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/window/BlockDigits.h"
#include "programs/tilbex/window/HackArguments.h"
#include "programs/tilbex/window/LazyCaptionFont.h"
#include "programs/tilbex/window/ShowSession.h"
#include "programs/tilbex/window/ShowSignals.h"
#include "programs/tilbex/window/ShowWindow.h"
#include "programs/tilbex/window/ViewerOptions.h"
#include "programs/tilbex/window/ViewerWindow.h"
#include "programs/tilbex/window/WatchViewer.h"
#include "programs/tilbex/window/WindowEvents.h"
#include "programs/tilbex/window/WindowLoop.h"
#include "programs/tilbex/window/X11Support.h"
#include "script/Template.h"

namespace {

// The default GUI font of Windows is about this tall.
constexpr int kCaptionPixels = 11;
constexpr int kOverlayPixels = 14;
// A saver ends when the mouse has moved farther than this from where it was.
constexpr int32_t kSaverSlack = 4;
// The frame rate goes in the top-left corner, clear of the caption.
constexpr uint32_t kOverlayColour = 0xFFFF00;
constexpr int32_t kOverlayX = 8;
constexpr int32_t kOverlayY = 8;

// The museum's show in a window: the screen saver's show, its frame-rate
// meter, its title and the lines of --print-layout.
class Viewer : public WindowScene {
public:
    explicit Viewer(const ViewerOptions& options) : options_(options) {}

    std::string noDisplay() const override;
    int prepare() override;
    uint32_t opened(ViewerWindow& window, TickClock& clock) override;
    bool ticking(bool settling) const override { return !paused_ && !settling; }
    void tick(uint64_t now) override { step(now); }
    uint32_t ticks() const override { return ticks_; }
    uint32_t interval() const override { return show().timerInterval(); }
    void resized(uint64_t now) override { relayout(now); }
    void exposed() override { present(image_.bounds()); }
    bool takesEnd(const SDL_Event& event) override;
    void key(SDL_Keycode key, uint64_t now) override;
    void turned(uint64_t now) override { updateOverlay(now, false); }
    void stopped(uint64_t now) override {
        if (options_.printLayout) printEnd(now);
    }
    void close() override { session_.reset(); }

private:
    Exhibition& show() const { return *session_->exhibition(); }
    void repaintAll();
    void frameImage(int32_t width, int32_t height);
    int step(uint64_t now);
    void startPainting(uint64_t now);
    void relayout(uint64_t now);
    void nextPainting(uint64_t now);
    void togglePresentation(uint64_t now);
    void updateOverlay(uint64_t now, bool force);
    void present(const Rect& area);
    void printLayout();
    void printEnd(uint64_t now);
    void updateTitle();
    void choosePreview();

    ViewerOptions options_;
    ViewerWindow* window_ = nullptr;
    TickClock* clock_ = nullptr;
    WindowImage image_;
    WindowImage overlay_;
    PictureShelf pictures_;
    // Opened when first written with: without SDL_ttf or a font, no
    // caption, and the frame rate in block digits.
    BlockDigits digits_{2};
    LazyCaptionFont font_{kCaptionPixels, nullptr};
    LazyCaptionFont overlayFont_{kOverlayPixels, &digits_};
    std::unique_ptr<ViewerHost> host_;
    std::unique_ptr<ShowSession> session_;

    bool paused_ = false;
    bool stopped_ = false;
    uint64_t firstFrameMs_ = 0;
    uint64_t frameMicros_ = 0;
    uint32_t ticks_ = 0;
    uint32_t frames_ = 0;
    uint64_t meterStart_ = 0;
    uint32_t meterFrames_ = 0;
    uint32_t shownFpsTenths_ = 0;
    int32_t mouseX_ = 0;
    int32_t mouseY_ = 0;
    bool reportedFailure_ = false;
    bool previewPane_ = false;
};

std::string Viewer::noDisplay() const {
    return "the museum on (DISPLAY and WAYLAND_DISPLAY are unset);\n"
           "        'tilbex sheet --out sheet.png' renders the collection, "
           "'tilbex show --headless --ticks N' runs the show without a window\n";
}

int Viewer::prepare() {
    // The museum and the chosen painting first: a wrong SOURCE fails before any window opens.
    host_ = std::make_unique<ViewerHost>(image_, pictures_, &font_);
    if (options_.seeded) host_->setSeed(options_.seed);
    host_->setCompileWake(&WindowEvents::postWake);
    session_ = std::make_unique<ShowSession>(*host_);
    session_->choosePresentation(options_.presentation);
    if (!options_.source.empty()) {
        std::string error;
        if (!session_->chooseSource(options_.source, error)) return failure(error);
    }

    // A screen saver, or a hack in someone else's window, lets the screen blank as it may.
    bool allowBlanking = options_.saver || options_.window == ViewerOptions::Window::Root ||
                         options_.window == ViewerOptions::Window::Foreign;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, allowBlanking ? "1" : "0");
    return kExitOk;
}

uint32_t Viewer::opened(ViewerWindow& window, TickClock& clock) {
    window_ = &window;
    clock_ = &clock;
    int32_t width = 0, height = 0;
    window_->size(width, height);
    frameImage(width, height);
    SDL_GetGlobalMouseState(&mouseX_, &mouseY_);
    choosePreview();

    const uint64_t startMs = SDL_GetTicks64();
    meterStart_ = startMs;
    session_->start();
    // The first tick before the first picture: it starts the painting's
    // compilation, which then runs while this thread waits for the display
    // to take the picture (5-6 ms for a 1920 x 1080 one in Xvfb).
    if (step(startMs) != ScreenSaver::kRepaint) repaintAll();
    updateOverlay(startMs, true);
    return show().timerInterval();
}

int Viewer::step(uint64_t now) {
    ++ticks_;
    if (stopped_) return ScreenSaver::kStopTimer;
    const uint64_t started = SDL_GetPerformanceCounter();
    int result = show().onTimer(PaintTarget{});
    switch (result) {
        case ScreenSaver::kPainted:
            if (!show().pattern()) break;  // the painting is still being compiled
            ++frames_;
            ++meterFrames_;
            present(image_.takeChanged());
            if (frames_ == 1) firstFrameMs_ = now;
            frameMicros_ += (SDL_GetPerformanceCounter() - started) * 1000000 / SDL_GetPerformanceFrequency();
            break;
        case ScreenSaver::kRepaint:
            repaintAll();
            // A painting has gone on show: its first frame follows at once,
            // not a tick after the picture that shows it ready.
            if (show().pattern()) clock_->wake(now);
            if (!show().pattern() && !show().shownTemplate() && !reportedFailure_) {
                std::string why = session_->scriptFailure();
                if (!why.empty() && !ShowSignals::pending()) std::fprintf(stderr, "tilbex: %s\n", why.c_str());
                reportedFailure_ = true;
            }
            break;
        default:
            // Nothing to show: the timer stops and the last picture stays.
            stopped_ = true;
            if (options_.printLayout) {
                std::printf("stop tick=%u\n", ticks_);
                std::fflush(stdout);
            }
            break;
    }
    return result;
}

void Viewer::startPainting(uint64_t now) {
    // The next tick at once: it makes the pattern and repaints the window
    // with its frame; only when it cannot is the placeholder shown.
    stopped_ = false;
    if (step(now) != ScreenSaver::kRepaint) repaintAll();
    clock_->startIn(SDL_GetTicks64(), show().timerInterval());
}

void Viewer::frameImage(int32_t width, int32_t height) {
    window_->frameImage(image_, width, height);
    // Where the X server reads the image itself, the canvas is painted in it:
    // no copy per frame. (Through SDL this process reads the image, and a
    // compilation on its own thread writes the canvas.)
    std::string why;
    host_->setCanvasInImage(window_->sharesImage(why));
}

void Viewer::repaintAll() {
    // A painting in progress, or being made, keeps its canvas when that
    // lives in the image.
    host_->setCanvasBusy(show().pattern() || show().compiling());
    const Rect canvas = host_->keptCanvas();
    const Rect all = image_.bounds();
    if (WindowImage::isEmpty(WindowImage::intersect(canvas, all))) {
        image_.fill(all, 0x000000);
    } else {
        image_.fill(Rect{all.left, all.top, all.right, canvas.top}, 0x000000);
        image_.fill(Rect{all.left, canvas.bottom, all.right, all.bottom}, 0x000000);
        image_.fill(Rect{all.left, canvas.top, canvas.left, canvas.bottom}, 0x000000);
        image_.fill(Rect{canvas.right, canvas.top, all.right, canvas.bottom}, 0x000000);
    }
    show().onPaint(PaintTarget{});
    image_.takeChanged();
    present(image_.bounds());
    updateTitle();
    if (options_.printLayout) printLayout();
}

void Viewer::relayout(uint64_t now) {
    int32_t width = 0, height = 0;
    window_->size(width, height);
    if (width == image_.width() && height == image_.height()) return;
    bool wasPreview = ScreenSaver::isPreviewSized(image_.width(), image_.height());
    // The canvas may live in the image: the old image's memory stays until
    // the new layout below has replaced the canvas and ended a compilation
    // that may still clear it; nothing paints the old one meanwhile.
    frameImage(width, height);
    bool wasPane = previewPane_;
    choosePreview();
    // The preview's presentation is chosen when the show starts.
    if (wasPreview != ScreenSaver::isPreviewSized(width, height) || wasPane != previewPane_) session_->start();
    else show().layOutCanvas();
    window_->releaseRetiredImage();
    startPainting(now);
    updateOverlay(now, true);
}

void Viewer::choosePreview() {
    // A window handed over that does not cover its screen is a preview, as
    // the pane of XScreenSaver's settings: the painting fills it, whatever
    // the presentation asked for.
    previewPane_ = window_->borrowed() && !X11Support::coversItsScreen(window_->nativeId());
    session_->choosePresentation(previewPane_ ? 1 : options_.presentation);
}

void Viewer::nextPainting(uint64_t now) {
    // Ending the painting on show: a playlist goes on to its next painting,
    // a single painting starts again on a new canvas.
    show().layOutCanvas();
    startPainting(now);
}

void Viewer::togglePresentation(uint64_t now) {
    session_->choosePresentation(show().fullScreen() ? 0 : 1);
    session_->start();
    startPainting(now);
}

bool Viewer::takesEnd(const SDL_Event& event) {
    if (!options_.saver) return false;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL: return true;
        case SDL_MOUSEMOTION: {
            // The event's own position, not SDL's global mouse state: on X
            // that is a cache refreshed only by relative motion, so a
            // pointer set down elsewhere (xdotool, VNC, a tablet) would
            // leave the saver running.
            int windowX = 0, windowY = 0;
            SDL_GetWindowPosition(window_->sdl(), &windowX, &windowY);
            int32_t x = windowX + event.motion.x, y = windowY + event.motion.y;
            return std::abs(x - mouseX_) > kSaverSlack || std::abs(y - mouseY_) > kSaverSlack;
        }
        default: return false;
    }
}

void Viewer::key(SDL_Keycode key, uint64_t now) {
    switch (key) {
        case SDLK_n: nextPainting(now); return;
        case SDLK_f: togglePresentation(now); return;
        case SDLK_SPACE:
            paused_ = !paused_;
            if (!paused_) clock_->startIn(now, 0);
            updateTitle();
            updateOverlay(now, true);
            return;
        default: return;
    }
}

void Viewer::present(const Rect& area) {
    window_->present(image_, area, options_.fps ? &overlay_ : nullptr, kOverlayX, kOverlayY);
}

void Viewer::updateOverlay(uint64_t now, bool force) {
    if (!options_.fps) return;
    uint64_t elapsed = now - meterStart_;
    if (!force && elapsed < 1000) return;
    if (elapsed >= 1000) {
        shownFpsTenths_ = uint32_t((uint64_t(meterFrames_) * 10000 + elapsed / 2) / elapsed);
        meterStart_ = now;
        meterFrames_ = 0;
    }
    char text[48];
    if (paused_) std::snprintf(text, sizeof text, "paused");
    else std::snprintf(text, sizeof text, "%u.%u fps", shownFpsTenths_ / 10, shownFpsTenths_ % 10);
    TextPainter* painter = options_.fps ? static_cast<TextPainter*>(&overlayFont_) : &digits_;
    int32_t w = 0, h = 0;
    painter->measure(text, w, h);
    // Room for the widest reading, so the box keeps its size.
    int32_t boxW = 0, boxH = 0;
    painter->measure("000.0 fps", boxW, boxH);
    boxW = std::max(boxW, w) + 12;
    boxH = std::max(boxH, h) + 8;
    if (overlay_.width() != boxW || overlay_.height() != boxH) {
        // The old box goes: the picture under it is shown again.
        Rect old{kOverlayX, kOverlayY, kOverlayX + overlay_.width(), kOverlayY + overlay_.height()};
        overlay_.resize(boxW, boxH);
        window_->present(image_, old, nullptr, 0, 0);
    }
    overlay_.fill(overlay_.bounds(), 0x000000);
    painter->write(overlay_, text, 6, 4, kOverlayColour);
    present(Rect{});
}

void Viewer::updateTitle() {
    std::string title;
    if (Pattern* pattern = show().pattern())
        if (Template* painting = pattern->sourceTemplate()) title = utf8FromWindows1252(painting->title());
    if (paused_) title += title.empty() ? "paused" : " (paused)";
    window_->setTitle(title);
}

void Viewer::printLayout() {
    Exhibition& s = show();
    const Rect& c = s.canvasRect();
    int32_t ox = 0, oy = 0;
    window_->origin(ox, oy);
    std::printf("layout tick=%u window=%dx%d origin=%d,%d id=0x%lx presentation=%s interval=%u canvas=%d,%d,%d,%d",
                ticks_, image_.width(), image_.height(), ox, oy, window_->nativeId(),
                s.fullScreen() ? "full-screen" : "framed", s.timerInterval(), c.left, c.top, c.right, c.bottom);
    if (!s.fullScreen()) {
        const Rect f = s.frameRect();
        const Exhibition::Caption caption = s.caption();
        const Rect& l = caption.label;
        std::printf(" frame=%d,%d,%d,%d style=%d caption=%d,%d label=%d,%d,%d,%d", f.left, f.top, f.right, f.bottom,
                    s.frameStyle(), caption.x, caption.titleY, l.left, l.top, l.right, l.bottom);
    }
    Template* painting = s.pattern() ? s.pattern()->sourceTemplate() : nullptr;
    if (painting) std::printf(" painting=%u", painting->catalogNumber());
    else std::printf(" painting=none");
    std::printf(" title=\"%s\"\n", s.captionTitle());
    std::fflush(stdout);
}

void Viewer::printEnd(uint64_t now) {
    // The rate from the first painted frame on, when the painting is running;
    // the cost of a frame: stepping the painting and showing it.
    uint64_t ms = now > firstFrameMs_ ? now - firstFrameMs_ : 1;
    uint64_t fpsTenths = frames_ > 1 ? (uint64_t(frames_ - 1) * 10000 + ms / 2) / ms : 0;
    uint64_t costTenths = frames_ ? (frameMicros_ / frames_ + 50) / 100 : 0;
    std::printf("end ticks=%u frames=%u fps=%" PRIu64 ".%" PRIu64 " frame-ms=%" PRIu64 ".%" PRIu64 "\n", ticks_,
                frames_, fpsTenths / 10, fpsTenths % 10, costTenths / 10, costTenths % 10);
    std::fflush(stdout);
}

}  // namespace

int runViewer(const std::vector<std::string>& words) {
    HackArguments hack = HackArguments::translate(words);
    if (!hack.error.empty()) {
        // As XScreenSaver's hacks answer one: the usage, status 1, no window.
        std::fprintf(stderr, "tilbex: %s\n%s", hack.error.c_str(), usageText("show").c_str());
        return kExitFailed;
    }
    for (const std::string& note : hack.notes) std::fprintf(stderr, "tilbex: %s\n", note.c_str());
    if (!hack.display.empty()) ::setenv("DISPLAY", hack.display.c_str(), 1);
    ViewerOptions options;
    std::string error;
    if (!options.parse(hack.words, std::getenv("XSCREENSAVER_WINDOW"), error)) return usageError("show", error);
    if (options.watch && !checkWatchOptions(options, error)) return usageError("show", error);
    ShowSignals::install();
    int status = kExitOk;
    if (options.watch) {
        status = runWatchViewer(options);
    } else {
        Viewer viewer(options);
        status = runWindowScene(options, viewer);
    }
    ShowSignals::endBySignal();
    return status;
}
