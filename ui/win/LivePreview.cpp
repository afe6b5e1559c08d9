/*
 * Connects the portable preview core to a picture control and the script panel. The compile thread
 * calls in for the text, the picture's size and a canvas, and hands over its outcome; the dialog's
 * thread ticks, repaints and draws the frames. `drawDC_` tells the drawing methods where to paint,
 * and `threadMutex_` guards the thread handle that both threads use. `shutdown` ends the core
 * before it releases what the core's callbacks need.
 */
#include "ui/win/LivePreview.h"

#include "buffers/win/DIBSectionBuffer.h"
#include "resources/resource.h"
#include "ui/win/ScriptPanel.h"
#include "ui/win/UiTrace.h"

namespace {
constexpr COLORREF kNoPictureColour = RGB(80, 80, 80);

HINSTANCE moduleOf(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }
}  // namespace

LivePreview::LivePreview(ScriptPanel& script, HWND picture)
    : script_(script),
      picture_(picture),
      font_(reinterpret_cast<HFONT>(SendMessageA(picture, WM_GETFONT, 0, 0))),
      core_(*this) {
    previewDC_ = GetDC(picture_);
    if (previewDC_) setUpContext(previewDC_);
    drawDC_ = previewDC_;
    // Started last: the compile thread calls back into this object, so the contexts must be ready
    // by then.
    core_.start();
}

LivePreview::~LivePreview() { shutdown(); }

void LivePreview::shutdown() {
    // The editor's page calls this before it destroys the preview and the destructor calls it
    // again; only the first call does the work.
    if (shutDown_) return;
    shutDown_ = true;
    // Called without holding `threadMutex_`, because the core may raise the thread's priority
    // while it waits, and `raiseCompileThread` takes the same mutex.
    core_.shutdown();
    if (previewDC_) ReleaseDC(picture_, previewDC_);
    previewDC_ = drawDC_ = nullptr;
    std::lock_guard<std::mutex> guard(threadMutex_);
    if (thread_) CloseHandle(thread_);
    thread_ = nullptr;
}

void LivePreview::setUpContext(HDC dc) {
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    if (font_) SelectObject(dc, font_);
}

// --- The compile thread ---

void LivePreview::compileThreadStarted() {
    HANDLE self = nullptr;
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it. The duplicate is
    // a real handle, through which the dialog's thread can change this thread's priority.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    std::lock_guard<std::mutex> guard(threadMutex_);
    thread_ = self;
}

uint32_t LivePreview::textDigest() {
    // The compile thread polls here, so an outcome that the panel did not take is offered again
    // before the digest is read.
    if (reportPending_) deliverReport();
    return script_.textDigest();
}

bool LivePreview::typedRecently() { return script_.typedRecently(); }

bool LivePreview::fetchText(std::string& text) {
    if (reportPending_) deliverReport();
    return script_.fetchText(text);
}

Rect LivePreview::pictureRect() {
    RECT r = {0, 0, 0, 0};
    GetClientRect(picture_, &r);
    uiTrace("preview compiling for %ldx%ld", r.right - r.left, r.bottom - r.top);
    return Rect{r.left, r.top, r.right, r.bottom};
}

Buffer* LivePreview::createCanvas(const Rect& placement) {
    // A device context of this thread's own: the dialog's thread may be
    // drawing on the picture's meanwhile.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return nullptr;
    Buffer* canvas = new DIBSectionBuffer(dc, placement);
    DeleteDC(dc);
    uiTrace("preview canvas %d %d %d %d", placement.left, placement.top, placement.right, placement.bottom);
    return canvas;
}

void LivePreview::report(const PreviewReport& report) {
    static const char* const kOutcomes[] = {"painting", "error", "no passport"};
    // Indexed by the outcome's value, so the names must stay in the order of the enumerators.
    uiTrace("preview compiled: %s", kOutcomes[int(report.outcome)]);
    pendingOutcome_ = report.outcome;
    // Copied rather than kept as a pointer, since a retry happens after this call has returned.
    pendingError_ = report.error ? *report.error : CompileError();
    reportPending_ = true;
    deliverReport();
}

bool LivePreview::deliverReport() {
    bool delivered = false;
    switch (pendingOutcome_) {
        case PreviewReport::Outcome::Painting:
            delivered = script_.showError(nullptr);
            break;
        case PreviewReport::Outcome::Error:
            delivered = script_.showError(&pendingError_);
            break;
        case PreviewReport::Outcome::NoPassport:
            script_.markLine(0);
            delivered = script_.setNotesFromString(IDS_INVALID_PASSPORT);
            break;
    }
    // A failed delivery stays pending until it succeeds or a newer report overwrites it.
    reportPending_ = !delivered;
    if (!delivered) uiTrace("preview notes not delivered: tried again at the next poll");
    return delivered;
}

void LivePreview::pictureChanged() { InvalidateRect(picture_, nullptr, FALSE); }

// --- The dialog's thread ---

void LivePreview::redraw(const DRAWITEMSTRUCT& item) {
    // The repaint's context comes without the preview's colours and font. It is the drawing target
    // only during the core's redraw, as it must not be used after the message.
    setUpContext(item.hDC);
    drawDC_ = item.hDC;
    core_.redraw();
    drawDC_ = previewDC_;
}

void LivePreview::showFrame(Buffer& canvas, const char* counter, bool wholePicture) {
    HDC dc = drawDC_;
    if (!dc) return;
    const Rect c = canvas.placement();
    if (wholePicture) {
        RECT client;
        GetClientRect(picture_, &client);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // With a 300x200 client and a canvas from (50, 20) to (250, 180), the top and bottom bars
        // are 300x20 and the side bars 50x160. Bars without width or height are skipped.
        const RECT around[4] = {
            {client.left, client.top, client.right, c.top},
            {client.left, c.bottom, client.right, client.bottom},
            {client.left, c.top, c.left, c.bottom},
            {c.right, c.top, client.right, c.bottom},
        };
        for (const RECT& r : around)
            if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, black);
    }
    canvas.present(PaintTarget{dc, picture_});
    SIZE size = {0, 0};
    const int length = lstrlenA(counter);
    GetTextExtentPoint32A(dc, counter, length, &size);
    // The counter sits inside the canvas's lower right corner: with the right edge at 250 and a
    // text 30 wide, it starts at x = 217.
    TextOutA(dc, c.right - size.cx - 3, c.bottom - size.cy - 2, counter, length);
    uiTrace("preview %s %s", drawDC_ == previewDC_ ? "frame" : "redraw", counter);
}

void LivePreview::showNoPicture() {
    HDC dc = drawDC_;
    if (!dc) return;
    RECT client;
    GetClientRect(picture_, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    char text[100];
    if (LoadStringA(moduleOf(picture_), IDS_NO_PICTURE, text, int(sizeof text)) > 0) {
        SetTextColor(dc, kNoPictureColour);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SetBkMode(dc, oldMode);
        // Back to the white of `setUpContext`, or the counters of later frames on the picture's
        // own context would come out grey.
        SetTextColor(dc, RGB(255, 255, 255));
    }
}

// Keeps a waiting dialog's thread from blocking the compile thread, whose sent messages need this
// thread to answer.
void LivePreview::serveRequests() {
    // Serves the messages the compile thread sends (its text requests);
    // posted messages stay queued for the dialog's loop.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void LivePreview::raiseCompileThread(bool raised) {
    std::lock_guard<std::mutex> guard(threadMutex_);
    // Null before the thread has registered itself and after `shutdown`; there is then nothing to
    // change.
    if (thread_) SetThreadPriority(thread_, raised ? THREAD_PRIORITY_NORMAL : THREAD_PRIORITY_IDLE);
}
