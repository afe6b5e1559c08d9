#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "buffers/Rect.h"
#include "ui/LivePreviewHost.h"

class NotesStrip;
class TextPainter;
class ViewerHost;
class WatchedScript;
class WindowImage;

// The live preview of `tilbex show FILE --watch`: the editor's preview logic
// (ui/LivePreviewCore) with a script file as its text and the viewer's window
// image as its picture. The canvas is fitted into the whole window, the frame
// counter sits in its bottom right corner as in the editor, and the notes
// strip lies over its top edge (over the whole picture while there is none).
//
// Compilations report from their own thread; the owner's thread (the
// window's) takes the reports and the redraw requests from here.
class WatchHost : public LivePreviewHost {
public:
    // What a compilation came to, for the notes strip and the terminal.
    struct Report {
        PreviewReport::Outcome outcome = PreviewReport::Outcome::Painting;
        std::string notes;  // empty for a painting
    };

    // Made on the owner's thread. `counter` writes the frame counter; it may
    // be null (no counter).
    WatchHost(WatchedScript& script, ViewerHost& drawing, WindowImage& image, NotesStrip& strip,
              TextPainter* counter);

    // --- The owner's thread ---
    // The picture's size, for the compilations to come.
    void setPictureSize(int32_t width, int32_t height);
    // The report of the last compilation, once; false when there has been
    // none since the last call.
    bool takeReport(Report& report);
    // Whether a compilation has changed the picture since the last call.
    bool takePictureChanged() { return pictureChanged_.exchange(false); }
    // Where the notes strip lies: over the canvas on show, else the picture.
    Rect stripArea() const;
    bool showsPainting() const { return showsPainting_; }

    // --- LivePreviewHost ---
    void compileThreadStarted() override;
    uint32_t textDigest() override;
    bool typedRecently() override;
    bool fetchText(std::string& text) override;
    Rect pictureRect() override;
    Buffer* createCanvas(const Rect& placement) override;
    void report(const PreviewReport& report) override;
    void pictureChanged() override { pictureChanged_ = true; }
    void showFrame(Buffer& canvas, const char* counter, bool wholePicture) override;
    void showNoPicture() override;
    void raiseCompileThread(bool raised) override;

    // The text shown where there is no picture, grey on black.
    static constexpr const char* kNoPicture = "No picture";
    static constexpr uint32_t kNoPictureColour = 0x505050;

private:
    WatchedScript& script_;
    ViewerHost& drawing_;
    WindowImage& image_;
    NotesStrip& strip_;
    TextPainter* counter_;

    std::mutex lock_;  // the picture's size and the report, between the threads
    Rect picture_;
    bool reported_ = false;
    Report report_;
    std::atomic<bool> pictureChanged_{false};

    // The compile thread, to lower and raise it.
    std::atomic<bool> haveThread_{false};
    pid_t thread_ = 0;
    int ownerNice_ = 0;  // the owner's thread's, taken at construction

    // The owner's thread's.
    Rect canvas_;
    bool showsPainting_ = false;
};
