#pragma once
#include <cstdint>
#include <string>

#include "buffers/Rect.h"

class Buffer;
struct CompileError;

// What a compilation of the preview came to, for the notes of the editor.
struct PreviewReport {
    enum class Outcome {
        Painting,    // a pattern: clear the notes and the error mark
        Error,       // no pattern, `error` says why (its line is 1 or more)
        NoPassport,  // no pattern and no error recorded: the passport is missing or invalid
    };
    Outcome outcome = Outcome::Painting;
    const CompileError* error = nullptr;  // valid during the call only
};

// Everything `LivePreviewCore` needs from the program around it: the script's
// text, the picture it paints in and the drawing of frames. The editor's
// panel of the Windows module serves it with window messages; the Linux
// viewer with a file and its window.
//
// The calls of the first group come from the compile thread and may fail
// (a request that timed out): the core then retries at its next poll. The
// calls of the second group come from the owner's thread (the one that calls
// `tick`, `redraw`, `rewind`, `catalogNumberFor` and `shutdown`).
class LivePreviewHost {
public:
    virtual ~LivePreviewHost() = default;

    // --- The compile thread ---
    // Called first on the compile thread: a place to lower its priority.
    virtual void compileThreadStarted() {}
    // The digest of the current text (ui/TextDigest.h); 0 for an empty text
    // or a failed request.
    virtual uint32_t textDigest() = 0;
    // True while the user is typing: a changed text waits for the pause.
    virtual bool typedRecently() = 0;
    // A copy of the whole text; false when it could not be had.
    virtual bool fetchText(std::string& text) = 0;
    // The picture's client rectangle, where the canvas is fitted.
    virtual Rect pictureRect() = 0;
    // A new canvas at `placement` in the picture (the core owns it), or null.
    // It is made on the compile thread and drawn on the owner's thread,
    // never at the same time.
    virtual Buffer* createCanvas(const Rect& placement) = 0;
    // The outcome of a compilation, after the lock has been released.
    virtual void report(const PreviewReport& report) = 0;
    // The picture has changed: ask the owner's thread to redraw it.
    virtual void pictureChanged() {}

    // --- The owner's thread, called while the core holds its lock ---
    // Shows the canvas's current frame and the counter text in its bottom
    // right corner; with `wholePicture` the picture outside the canvas is
    // painted black first.
    virtual void showFrame(Buffer& canvas, const char* counter, bool wholePicture) = 0;
    // Shows "No picture" over the whole picture.
    virtual void showNoPicture() = 0;

    // --- The owner's thread, while it waits for the compile thread ---
    // Serves what the compile thread is waiting for on the owner's thread
    // (on Windows: the sent messages of the text requests); must not block.
    virtual void serveRequests() {}
    // Raises the compile thread to the owner's priority while the owner waits
    // for it (true), or lets it back down (false).
    virtual void raiseCompileThread(bool raised) { (void)raised; }
};
