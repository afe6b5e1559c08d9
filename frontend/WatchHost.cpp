/*
 * Connects the live preview's compile thread with the thread that owns the window. The picture's
 * size goes one way and the compile report the other, both under one lock, while the drawing state
 * is left to the owner's thread alone. A frame is built up in layers: black borders, canvas,
 * counter, then the notes strip on top. The compile thread runs at the lowest priority and is
 * raised on request.
 */
#include "frontend/WatchHost.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "buffers/DisplayBuffer.h"
#include "frontend/NotesStrip.h"
#include "frontend/TextPainter.h"
#include "frontend/ViewerHost.h"
#include "frontend/WatchedScript.h"
#include "frontend/WindowImage.h"
#include "script/ErrorMessage.h"
#include "script/MessageId.h"

namespace {

constexpr uint32_t kCounterColour = 0xFFFFFF;

// The compile thread runs when nothing else wants the processor, as the
// editor's does at idle priority: the lowest nice value, which on Linux
// belongs to each thread, and which the map builders' jobs take from it.
constexpr int kIdleNice = 19;

pid_t threadId() { return pid_t(syscall(SYS_gettid)); }

// The result is not looked at: if the system refuses, the thread keeps the priority it has.
void setNice(pid_t thread, int nice) { setpriority(PRIO_PROCESS, id_t(thread), nice); }

}  // namespace

WatchHost::WatchHost(WatchedScript& script, ViewerHost& drawing, WindowImage& image, NotesStrip& strip,
                     TextPainter* counter)
    : script_(script), drawing_(drawing), image_(image), strip_(strip), counter_(counter) {
    // -1 is also a valid nice value, so only errno tells a failure; it must be cleared first.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(threadId()));
    if (errno == 0) ownerNice_ = nice;
}

void WatchHost::setPictureSize(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> hold(lock_);
    picture_ = Rect{0, 0, width, height};
}

bool WatchHost::takeReport(Report& report) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!reported_) return false;
    reported_ = false;
    // Copied under the lock. A report that was not taken in time has been replaced by the newer
    // one.
    report = report_;
    return true;
}

Rect WatchHost::stripArea() const { return showsPainting_ ? canvas_ : image_.bounds(); }

// --- The compile thread ---

void WatchHost::compileThreadStarted() {
    // Stored before the flag is set, so whoever sees the flag also sees a valid id.
    thread_ = threadId();
    haveThread_ = true;
    setNice(thread_, kIdleNice);
}

void WatchHost::raiseCompileThread(bool raised) {
    // Back to the owner's priority while it waits, where the system lets an
    // ordinary user raise a thread again.
    if (haveThread_) setNice(thread_, raised ? ownerNice_ : kIdleNice);
}

uint32_t WatchHost::textDigest() { return script_.textDigest(); }
bool WatchHost::typedRecently() { return script_.typedRecently(); }
bool WatchHost::fetchText(std::string& text) { return script_.fetchText(text); }

Rect WatchHost::pictureRect() {
    std::lock_guard<std::mutex> hold(lock_);
    return picture_;
}

Buffer* WatchHost::createCanvas(const Rect& placement) {
    // Ownership passes to the caller with the raw pointer.
    return drawing_.createBuffer(placement, false).release();
}

void WatchHost::report(const PreviewReport& report) {
    // Worded before the lock is taken, so the owner's thread waits only for the copy.
    Report r;
    r.outcome = report.outcome;
    if (report.outcome == PreviewReport::Outcome::Error) r.notes = wordError(report.error);
    else if (report.outcome == PreviewReport::Outcome::NoPassport) r.notes = messageText(MessageId::kInvalidPassport);
    std::lock_guard<std::mutex> hold(lock_);
    report_ = r;
    reported_ = true;
}

// --- The owner's thread ---

void WatchHost::showFrame(Buffer& canvas, const char* counter, bool wholePicture) {
    const Rect place = canvas.placement();
    const Rect all = image_.bounds();
    // The borders are refilled only when the canvas has moved or changed size, when no painting
    // was on show, or on request; otherwise the black from earlier frames still stands.
    if (wholePicture || !showsPainting_ || place.left != canvas_.left || place.top != canvas_.top ||
        place.right != canvas_.right || place.bottom != canvas_.bottom) {
        // Black around the canvas: above, below, left and right of it.
        image_.fill(Rect{all.left, all.top, all.right, place.top}, 0x000000);
        image_.fill(Rect{all.left, place.bottom, all.right, all.bottom}, 0x000000);
        image_.fill(Rect{all.left, place.top, place.left, place.bottom}, 0x000000);
        image_.fill(Rect{place.right, place.top, all.right, place.bottom}, 0x000000);
    }
    canvas_ = place;
    showsPainting_ = true;
    // Presented before the counter and the strip, which lie over the canvas and would be painted
    // out.
    canvas.present(PaintTarget{});
    if (counter_ && counter && *counter) {
        int32_t w = 0, h = 0;
        counter_->measure(counter, w, h);
        // Keeps 3 pixels free at the right and 2 below: with the canvas ending at 640 and a text
        // 50 wide, x is 587.
        const int32_t x = place.right - w - 3, y = place.bottom - h - 2;
        image_.fill(Rect{x, y, x + w, y + h}, 0x000000);
        counter_->write(image_, counter, x, y, kCounterColour);
    }
    // The strip is fitted to the canvas's width before it is drawn.
    strip_.setWidth(place.right - place.left);
    strip_.drawOver(image_, place);
}

void WatchHost::showNoPicture() {
    // From here on the strip's area is the whole picture, and the next frame shown fills its
    // borders anew.
    showsPainting_ = false;
    image_.fill(image_.bounds(), 0x000000);
    if (counter_) {
        int32_t w = 0, h = 0;
        counter_->measure(kNoPicture, w, h);
        // Centred by halving the space left over: an image 640 wide and a text 60 wide give x =
        // 290.
        counter_->write(image_, kNoPicture, (image_.width() - w) / 2, (image_.height() - h) / 2, kNoPictureColour);
    }
    strip_.setWidth(image_.width());
    strip_.drawOver(image_, image_.bounds());
}
