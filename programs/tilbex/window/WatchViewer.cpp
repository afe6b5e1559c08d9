// tilbex show FILE --watch [--size WxH] [--fullscreen] [--seed S] [--ticks N] [--print-layout]
// The editor for people who write paintings in a text editor of their own:
// the painting of the file plays in a window, as in the script editor's
// preview, and is compiled again each time the file is saved. While the
// saved text does not compile, the last painting that did plays on and the
// worded error slides in over its top edge.
#include "programs/tilbex/window/WatchViewer.h"

#include <cstdio>
#include <memory>
#include <string>

#include <sys/stat.h>

#include <SDL.h>

#include "collection/ScriptFile.h"
#include "engine/Random.h"
#include "frontend/NotesStrip.h"
#include "frontend/PaintingSource.h"
#include "frontend/PictureShelf.h"
#include "frontend/ViewerHost.h"
#include "frontend/WatchHost.h"
#include "frontend/WatchedScript.h"
#include "frontend/WindowImage.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/window/CaptionFont.h"
#include "programs/tilbex/window/ViewerOptions.h"
#include "programs/tilbex/window/ViewerWindow.h"
#include "programs/tilbex/window/WindowLoop.h"
#include "ui/LivePreviewCore.h"

namespace {

// The notes and the counter, a little larger than the captions.
constexpr int kTextPixels = 12;
// The frame rate of the editor's preview, and the pace of the strip's slide.
constexpr uint32_t kFrameMs = 20;
// A file that stays away this long is named in the strip.
constexpr uint64_t kMissingMs = 1000;
const char kEmptyNote[] = "the file is empty: the last painting plays on";

// The painting of a watched script file in a window, at the editor
// preview's frame rate, with its notes strip.
class WatchViewer : public WindowScene {
public:
    explicit WatchViewer(const ViewerOptions& options) : options_(options), script_(options.source) {}

    std::string noDisplay() const override;
    int prepare() override;
    uint32_t opened(ViewerWindow& window, TickClock& clock) override;
    // The frames go on while paused: the strip slides and the notes change.
    bool ticking(bool) const override { return true; }
    void tick(uint64_t) override { frame(); }
    uint32_t ticks() const override { return ticks_; }
    uint32_t interval() const override { return kFrameMs; }
    void resized(uint64_t) override { relayout(); }
    void exposed() override { present(image_.bounds()); }
    void key(SDL_Keycode key, uint64_t now) override;
    // The compile thread first: it reads the file through the host and
    // makes canvases that show in the window image.
    void close() override { core_.reset(); }

private:
    void frame();
    bool takeNotes();
    void relayout();
    void present(const Rect& area) { window_->present(image_, area, nullptr, 0, 0); }
    void printLayout();

    ViewerOptions options_;
    WatchedScript script_;
    std::unique_ptr<CaptionFont> font_;
    PictureShelf pictures_;
    WindowImage image_;
    ViewerWindow* window_ = nullptr;
    std::unique_ptr<ViewerHost> drawing_;
    std::unique_ptr<NotesStrip> strip_;
    std::unique_ptr<WatchHost> host_;
    std::unique_ptr<LivePreviewCore> core_;

    std::string compileNotes_;
    ScriptFile::Problem shownProblem_ = ScriptFile::Problem::None;
    uint64_t emptySince_ = 0;  // when the file was last seen empty; 0 while it is not
    bool shownEmpty_ = false;
    uint32_t compilations_ = 0;
    uint32_t ticks_ = 0;
    bool paused_ = false;
};

std::string WatchViewer::noDisplay() const {
    return "the window on (DISPLAY and WAYLAND_DISPLAY are unset);\n"
           "        'tilbex check " + options_.source + "' reports the script's errors\n";
}

int WatchViewer::prepare() {
    // The file must be there to begin with; from then on it may come and go.
    std::string text;
    ScriptFile::Problem problem = ScriptFile::read(options_.source, text);
    if (problem != ScriptFile::Problem::None)
        return failure(options_.source + ": " + ScriptFile::describe(problem));

    std::string fontError;
    font_ = CaptionFont::open(kTextPixels, fontError);
    if (!font_) std::fprintf(stderr, "tilbex: %s\n", fontError.c_str());
    if (options_.seeded) Random::setState(options_.seed);
    else Random::seedFromClock();
    return kExitOk;
}

uint32_t WatchViewer::opened(ViewerWindow& window, TickClock&) {
    window_ = &window;
    window_->setTitle(options_.source);
    int32_t width = 0, height = 0;
    window_->size(width, height);
    image_.resize(width, height);

    TextPainter* text = font_.get();
    drawing_ = std::make_unique<ViewerHost>(image_, pictures_, text);
    strip_ = std::make_unique<NotesStrip>(text, pictures_.find(NotesStrip::kBackgroundBitmap));
    host_ = std::make_unique<WatchHost>(script_, *drawing_, image_, *strip_, text);
    host_->setPictureSize(width, height);
    core_ = std::make_unique<LivePreviewCore>(*host_);
    core_->keepLastPicture(true);
    host_->showNoPicture();
    present(image_.bounds());
    if (!core_->start()) std::fprintf(stderr, "tilbex: the compile thread does not start\n");
    return kFrameMs;
}

void WatchViewer::frame() {
    ++ticks_;
    bool notes = takeNotes();
    bool shown = !paused_ && core_->tick();
    bool slid = strip_->step();
    if (host_->takePictureChanged() || (slid && !shown)) core_->redraw();
    present(image_.takeChanged());
    if (notes && options_.printLayout) printLayout();
}

// The notes strip says what the last compilation came to, or that the file
// has stayed away or cannot be read; each compilation is also reported on
// the terminal, as `tilbex check` words it.
bool WatchViewer::takeNotes() {
    bool changed = false;
    WatchHost::Report report;
    if (host_->takeReport(report)) {
        ++compilations_;
        compileNotes_ = report.notes;
        changed = true;
        std::printf("%s: %s\n", options_.source.c_str(), report.notes.empty() ? "ok" : report.notes.c_str());
        std::fflush(stdout);
    }
    ScriptFile::Problem problem = script_.lastingProblem(kMissingMs);
    if (problem != shownProblem_) {
        shownProblem_ = problem;
        changed = true;
        if (problem != ScriptFile::Problem::None) {
            std::printf("%s: %s\n", options_.source.c_str(), ScriptFile::describe(problem));
            std::fflush(stdout);
        }
    }
    // An emptied file compiles nothing and the last painting plays on: it
    // is said once it has stayed empty, as an editor's save may empty it
    // for a moment.
    const uint64_t now = SDL_GetTicks64();
    if (!script_.isEmpty()) emptySince_ = 0;
    else if (emptySince_ == 0) emptySince_ = now;
    const bool empty = emptySince_ != 0 && now - emptySince_ >= kMissingMs;
    if (empty != shownEmpty_) {
        shownEmpty_ = empty;
        changed = true;
        if (empty) {
            std::printf("%s: %s\n", options_.source.c_str(), kEmptyNote);
            std::fflush(stdout);
        }
    }
    if (!changed) return false;
    if (shownProblem_ != ScriptFile::Problem::None)
        strip_->setText(options_.source + ": " + ScriptFile::describe(shownProblem_));
    else if (shownEmpty_)
        strip_->setText(options_.source + ": " + kEmptyNote);
    else
        strip_->setText(compileNotes_);
    return true;
}

void WatchViewer::relayout() {
    int32_t width = 0, height = 0;
    window_->size(width, height);
    if (width == image_.width() && height == image_.height()) return;
    image_.resize(width, height);
    host_->setPictureSize(width, height);
    // The painting is compiled for its canvas: again, for the new size.
    core_->requestRecompile();
    core_->redraw();
}

void WatchViewer::key(SDL_Keycode key, uint64_t) {
    switch (key) {
        case SDLK_SPACE: paused_ = !paused_; return;
        case SDLK_r: core_->requestRecompile(); return;
        case SDLK_HOME: core_->rewind(); return;
        default: return;
    }
}

void WatchViewer::printLayout() {
    const Rect c = host_->stripArea();
    std::printf("watch compilation=%u window=%dx%d id=0x%lx painting=%s area=%d,%d,%d,%d strip=%d notes=\"%s\"\n",
                compilations_, image_.width(), image_.height(), window_->nativeId(), host_->showsPainting() ? "yes" : "none", c.left,
                c.top, c.right, c.bottom, strip_->target(), strip_->text().c_str());
    std::fflush(stdout);
}

}  // namespace

bool checkWatchOptions(const ViewerOptions& options, std::string& error) {
    struct stat st;
    uint32_t number = 0;
    if (options.source.empty()) error = "--watch needs the script FILE to watch";
    else if (::stat(options.source.c_str(), &st) != 0 && PaintingSource::parseCatalogNumber(options.source, number))
        error = "--watch watches a script FILE, not a painting of the museum (" + options.source + ")";
    else if (options.window == ViewerOptions::Window::Root || options.window == ViewerOptions::Window::Foreign)
        error = "--watch opens a window of its own: it does not go with --root or --window-id";
    else if (options.saver) error = "--watch does not go with --saver";
    else if (options.presentation == 0) error = "--watch shows the painting on the whole window: it does not go with --framed";
    else if (options.fps) error = "--watch shows the frame counter in the canvas's corner: it does not go with --fps";
    return error.empty();
}

int runWatchViewer(const ViewerOptions& options) {
    WatchViewer viewer(options);
    return runWindowScene(options, viewer);
}
