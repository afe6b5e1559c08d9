#pragma once
#include <windows.h>

#include <memory>
#include <mutex>

#include "script/CompileError.h"
#include "ui/LivePreviewCore.h"
#include "ui/LivePreviewHost.h"

class ScriptPanel;

// The editor's live preview on Windows: the portable compile thread and
// frame work (ui/LivePreviewCore.h) on the script panel's text and the
// preview picture (item 257 of the editor's page).
//
// The compile thread runs at idle priority, so that a compilation never
// competes with typing and playback; while the dialog's thread waits for it
// (Save, Expose, closing) it runs at normal priority. It reaches the text
// only through the script panel's accessors, and makes its canvases from a
// device context of its own; all drawing happens on the dialog's thread:
// frames on the picture's own device context, the picture's repaint on the
// context of its WM_DRAWITEM.
class LivePreview : private LivePreviewHost {
public:
    LivePreview(ScriptPanel& script, HWND picture);
    ~LivePreview() override;
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;

    void requestRecompile() { core_.requestRecompile(); }
    // --- The dialog's thread ---
    bool tick() { return core_.tick(); }
    // The picture's WM_DRAWITEM.
    void redraw(const DRAWITEMSTRUCT& item);
    void rewindPreview() { core_.rewind(); }
    bool compiledCatalogNumber(uint32_t& number) { return core_.compiledCatalogNumber(number); }
    uint32_t catalogNumberFor(uint32_t digest) { return core_.catalogNumberFor(digest); }
    // Stops the compile thread; a compilation under way ends at its next statement.
    void shutdown();

    uint32_t compilations() const { return core_.compilations(); }

private:
    // LivePreviewHost
    void compileThreadStarted() override;
    uint32_t textDigest() override;
    bool typedRecently() override;
    bool fetchText(std::string& text) override;
    Rect pictureRect() override;
    Buffer* createCanvas(const Rect& placement) override;
    void report(const PreviewReport& report) override;
    void pictureChanged() override;
    void showFrame(Buffer& canvas, const char* counter, bool wholePicture) override;
    void showNoPicture() override;
    void serveRequests() override;
    void raiseCompileThread(bool raised) override;

    void setUpContext(HDC dc);
    // Shows the last compilation's outcome in the notes; false when the
    // script panel did not answer in time (it is tried again at the next poll).
    bool deliverReport();

    ScriptPanel& script_;
    HWND picture_;
    HFONT font_;
    HDC previewDC_ = nullptr;   // the picture's own, for the frames of `tick`
    HDC drawDC_ = nullptr;      // where the frame work draws now
    std::mutex threadMutex_;
    HANDLE thread_ = nullptr;   // the compile thread, for its priority
    bool shutDown_ = false;
    // The compile thread's: the outcome still to show, when its delivery failed.
    bool reportPending_ = false;
    PreviewReport::Outcome pendingOutcome_ = PreviewReport::Outcome::Painting;
    CompileError pendingError_;
    LivePreviewCore core_;
};
