#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buffers/Rect.h"
#include "ui/FrameCounter.h"

class DisplayBuffer;
class Level1Template;
class Pattern;

// The editor's live preview in the page's worker: the text compiled against
// the prelude for a canvas of the painting's proportion fitted in the
// picture, then stepped frame by frame with its counter, as the desktop
// editor's preview does on its own threads.
class EditorPreview {
public:
    enum Outcome { kPainting = 0, kError = 1, kNoPassport = 2 };

    EditorPreview();
    ~EditorPreview();

    // Compiles the text for a picture of `width` x `height`.
    Outcome compile(const char* text, int32_t width, int32_t height);
    // The worded error and its line after kError ("" and 0 otherwise).
    const std::string& error() const { return error_; }
    uint32_t errorLine() const { return errorLine_; }
    // The canvas inside the picture; empty without a painting.
    const Rect& canvasRect() const { return placement_; }

    // One frame, or the start over at the painting's end; false without one.
    bool tick();
    // Back to the first frame on a cleared canvas.
    void rewind();
    const char* counterText();
    uint32_t catalogNumber() const;
    // The compiled text's passport: 0 title, 1 derivation, 2 notes ("" without one).
    const char* passportText(int what) const;
    const uint8_t* rgba() const { return rgba_.data(); }

private:
    void copyOut();

    std::unique_ptr<Level1Template> prelude_;
    std::unique_ptr<Level1Template> template_;
    std::unique_ptr<DisplayBuffer> canvas_;
    std::unique_ptr<Pattern> pattern_;
    FrameCounter counter_;
    char counterText_[FrameCounter::kTextSize] = {};
    Rect placement_;
    std::string error_;
    uint32_t errorLine_ = 0;
    std::vector<uint8_t> rgba_;
};
