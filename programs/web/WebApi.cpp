// The functions the page and its worker call, in C for the module's exports.
// Strings come in as UTF-8 from the page and are read as the script's 8-bit
// text; answers that are strings stay valid until the next call.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/kernels/KernelTimes.h"
#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "collection/ScriptFile.h"
#include "collection/ScriptResource.h"
#include "collection/posix/PosixBackends.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "engine/SgaMotion.h"
#include "exhibition/Exhibition.h"
#include "exhibition/PatternCompiler.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "programs/web/EditorPreview.h"
#include "programs/web/RgbaCopy.h"
#include "programs/web/Thumbnail.h"
#include "programs/web/WebShow.h"
#include "script/Template.h"
#include "settings/SettingsStore.h"
#include "ui/TextDigest.h"
#include "ui/TypingPause.h"

namespace {

// The settings and the user's painting live in this folder of the module's
// file system; the page keeps its files in the browser's local storage.
constexpr const char* kHome = "/tilbex";

// The module's start: what emscripten's POSIX layer offers, and no threads to compile on.
[[maybe_unused]] const bool gStarted = (installPosixBackends(), PatternCompiler::setThreadsAvailable(false), true);

std::unique_ptr<WebShow> gShow;
std::unique_ptr<Thumbnail> gThumbnail;
std::unique_ptr<EditorPreview> gPreview;
TypingPause gTyping;
std::string gAnswer;
std::vector<uint8_t> gFrame;
int32_t gFrameWidth = 0, gFrameHeight = 0;

Template* entryAt(uint32_t position) {
    Museum* museum = Museum::instance();
    return museum && position < museum->count() ? museum->at(position) : nullptr;
}

const char* answer(const std::string& text) {
    gAnswer = text;
    return gAnswer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tilbex_home() {
    setenv("TILBEX_HOME", kHome, 1);
    mkdir(kHome, 0755);
    return kHome;
}

EMSCRIPTEN_KEEPALIVE int32_t tilbex_setting_read(const char* name, int32_t defaultValue) {
    return SettingsStore::readInt(name, defaultValue);
}
EMSCRIPTEN_KEEPALIVE void tilbex_setting_write(const char* name, int32_t value) { SettingsStore::writeInt(name, value); }
// The sample script the editor starts from when the user has no painting yet.
EMSCRIPTEN_KEEPALIVE const char* tilbex_sample_text() {
    ScriptResource sample(ScriptResource::kSample);
    return answer(sample.text() ? sample.text() : "");
}
EMSCRIPTEN_KEEPALIVE const char* tilbex_user_script_path() {
    const char* path = Museum::userScriptPath();
    return path ? path : "";
}

// --- The show ---

EMSCRIPTEN_KEEPALIVE void tilbex_show_start(int32_t width, int32_t height) {
    gThumbnail.reset();
    if (!gShow) gShow = std::make_unique<WebShow>();
    gShow->start(width, height);
}
EMSCRIPTEN_KEEPALIVE void tilbex_show_stop() {
    gThumbnail.reset();
    gShow.reset();
}
EMSCRIPTEN_KEEPALIVE int tilbex_show_tick() { return gShow ? gShow->tick() : 2; }
EMSCRIPTEN_KEEPALIVE void tilbex_show_repaint() {
    if (gShow) gShow->repaint();
}
// The next tick compiles the painting (the placeholder shows meanwhile).
EMSCRIPTEN_KEEPALIVE int tilbex_show_compiling() {
    return gShow && gShow->exhibition() && gShow->exhibition()->compiling() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int tilbex_show_interval() {
    return gShow && gShow->exhibition() ? int(gShow->exhibition()->timerInterval()) : 20;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* tilbex_show_rgba() { return gShow ? gShow->rgba() : nullptr; }
// 0 left, 1 top, 2 right, 3 bottom of the last change; 4 width, 5 height.
EMSCRIPTEN_KEEPALIVE int32_t tilbex_show_geometry(int what) {
    if (!gShow) return 0;
    const Rect& r = gShow->changed();
    const int32_t values[] = {r.left, r.top, r.right, r.bottom, gShow->width(), gShow->height()};
    return what >= 0 && what < 6 ? values[what] : 0;
}
EMSCRIPTEN_KEEPALIVE int tilbex_caption_count() { return gShow ? int(gShow->captions().lines().size()) : 0; }
// The caption line's text, and in `what` 0 x, 1 y, 2 colour.
EMSCRIPTEN_KEEPALIVE const char* tilbex_caption_text(int index) {
    return answer(gShow ? gShow->captions().lines().at(size_t(index)).text : "");
}
EMSCRIPTEN_KEEPALIVE int32_t tilbex_caption_value(int index, int what) {
    const CaptionList::Line& line = gShow->captions().lines().at(size_t(index));
    return what == 0 ? line.x : what == 1 ? line.y : int32_t(line.colour);
}
// The shown painting's catalog number, 0 without one.
EMSCRIPTEN_KEEPALIVE uint32_t tilbex_show_painting() {
    Template* t = gShow && gShow->exhibition() ? gShow->exhibition()->shownTemplate() : nullptr;
    return t ? t->catalogNumber() : 0;
}

// --- The museum's list ---

EMSCRIPTEN_KEEPALIVE uint32_t tilbex_museum_count() {
    Museum* museum = Museum::instance();
    return museum ? museum->count() : 0;
}
// 0 catalog number, 1 enabled, 2 a playlist.
EMSCRIPTEN_KEEPALIVE uint32_t tilbex_entry_value(uint32_t position, int what) {
    Template* t = entryAt(position);
    if (!t) return 0;
    if (what == 0) return t->catalogNumber();
    if (what == 1) return t->isEnabled() ? 1 : 0;
    return dynamic_cast<MultiTemplate*>(t) ? 1 : 0;
}
// 0 title, 1 derivation, 2 notes.
EMSCRIPTEN_KEEPALIVE const char* tilbex_entry_text(uint32_t position, int what) {
    Template* t = entryAt(position);
    const char* text = !t ? "" : what == 0 ? t->title() : what == 1 ? t->derivation() : t->notes();
    return answer(text ? text : "");
}
// Forgets the museum: the next use reads the user's painting again.
EMSCRIPTEN_KEEPALIVE void tilbex_museum_release() {
    gThumbnail.reset();
    if (gShow) gShow.reset();
    Museum::release();
}

// --- The hover card's thumbnail ---

EMSCRIPTEN_KEEPALIVE int tilbex_thumbnail_set(uint32_t catalogNumber) {
    if (!gThumbnail) gThumbnail = std::make_unique<Thumbnail>();
    return gThumbnail->setTemplate(catalogNumber) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int tilbex_thumbnail_tick() { return gThumbnail && gThumbnail->tick() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const uint8_t* tilbex_thumbnail_rgba() { return gThumbnail ? gThumbnail->rgba() : nullptr; }

// --- One frame, as tilbex render writes it ---

// The painting SOURCE (a catalog number, or a file of the module's file
// system) at frame `frame` on a canvas of width x height with the random
// generator's state `seed`; 0 with the reason in tilbex_answer.
EMSCRIPTEN_KEEPALIVE int tilbex_render(const char* source, uint32_t seed, int32_t width, int32_t height,
                                       uint32_t frame) {
    gFrame.clear();
    gFrameWidth = gFrameHeight = 0;
    Random::setState(seed);
    // The SGA waves drift on from painter to painter within the module; the
    // tool renders each painting in a process of its own, from rest.
    SgaMotion::instance() = SgaMotion{};
    PaintingSource painting;
    std::string error;
    if (!painting.load(source, error)) {
        answer(error);
        return 0;
    }
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern(painting.painting()->createPattern(buffer));
    if (!pattern) {
        answer(painting.failure());
        return 0;
    }
    playFrames(*pattern, frame);
    PixelLock pixels;
    buffer.lock(pixels);
    gFrame.assign(size_t(pixels.width) * size_t(pixels.height) * 4, 0);
    copyLockToRgba(pixels, gFrame.data());
    buffer.unlock(pixels);
    gFrameWidth = width;
    gFrameHeight = height;
    return 1;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* tilbex_render_rgba() { return gFrame.empty() ? nullptr : gFrame.data(); }
EMSCRIPTEN_KEEPALIVE const char* tilbex_answer() { return gAnswer.c_str(); }

// --- The editor ---

// The pause after typing, on the page's thread.
EMSCRIPTEN_KEEPALIVE void tilbex_typed(uint32_t now) { gTyping.typed(now); }
EMSCRIPTEN_KEEPALIVE int tilbex_typed_recently(uint32_t now) { return gTyping.typedRecently(now) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE uint32_t tilbex_digest(const char* text) { return textDigest(text); }
// The longest text the museum reads as a script, in bytes.
EMSCRIPTEN_KEEPALIVE uint32_t tilbex_script_limit() { return uint32_t(ScriptFile::kMaxBytes); }

// The live preview, in the worker.
EMSCRIPTEN_KEEPALIVE int tilbex_preview_compile(const char* text, int32_t width, int32_t height) {
    if (!gPreview) gPreview = std::make_unique<EditorPreview>();
    return gPreview->compile(text, width, height);
}
EMSCRIPTEN_KEEPALIVE const char* tilbex_preview_error() { return gPreview ? gPreview->error().c_str() : ""; }
// 0 the error's line; 1 to 4 the canvas's left, top, right, bottom; 5 the catalog number.
EMSCRIPTEN_KEEPALIVE int32_t tilbex_preview_value(int what) {
    if (!gPreview) return 0;
    const Rect& r = gPreview->canvasRect();
    const int32_t values[] = {int32_t(gPreview->errorLine()), r.left, r.top, r.right, r.bottom,
                              int32_t(gPreview->catalogNumber())};
    return what >= 0 && what < 6 ? values[what] : 0;
}
// The passport of the compiled text: 0 title, 1 derivation, 2 notes.
EMSCRIPTEN_KEEPALIVE const char* tilbex_preview_text(int what) {
    return answer(gPreview ? gPreview->passportText(what) : "");
}
EMSCRIPTEN_KEEPALIVE int tilbex_preview_tick() { return gPreview && gPreview->tick() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void tilbex_preview_rewind() {
    if (gPreview) gPreview->rewind();
}
EMSCRIPTEN_KEEPALIVE const char* tilbex_preview_counter() { return gPreview ? gPreview->counterText() : ""; }
EMSCRIPTEN_KEEPALIVE const uint8_t* tilbex_preview_rgba() { return gPreview ? gPreview->rgba() : nullptr; }

// --- Speed ---

// The per-frame kernels' nanoseconds per pixel (bench/kernels/KernelTimes.h).
EMSCRIPTEN_KEEPALIVE const char* tilbex_kernel_times(int32_t width, int32_t height, uint32_t minMs) {
    return answer(kernelTimes(width, height, minMs));
}

}  // extern "C"
