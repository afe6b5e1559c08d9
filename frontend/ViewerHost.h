#pragma once
#include <cstdint>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "exhibition/ExhibitionHost.h"

class PictureShelf;
class TextPainter;
class WindowImage;

// The show's window on Linux, drawn in memory: the exhibition draws its wall,
// frame and caption into the window image, and its display buffers present
// the canvas there. The window shows what changed in the image after each
// paint and tick.
class ViewerHost : public ExhibitionHost, public DisplayBuffer::Sink {
public:
    // `text` may be null: the captions are then left out.
    ViewerHost(WindowImage& image, PictureShelf& pictures, TextPainter* text);

    // Whether the canvas is painted where it is shown, in the window image
    // itself, which saves copying every frame. Only while nothing else is
    // drawn over the canvas (the painters read back what they drew) and
    // nothing of this process reads the image (the X server does). Takes
    // effect for the buffers made from then on.
    void setCanvasInImage(bool inImage) { canvasInImage_ = inImage; }
    // While a painting is made (on another thread) or shown in a canvas that
    // lives in the image, that canvas is the painting's: the show's drawing
    // (the placeholder, a repaint) leaves it alone.
    void setCanvasBusy(bool busy) { busy_ = busy; }
    // The part of the image that drawing must leave alone now, or empty.
    Rect keptCanvas() const { return busy_ ? lent_ : Rect{}; }

    // What the window calls, from the compiling thread, to have its next
    // tick at once when a painting the show waits for is ready; null: the
    // painting waits for the next tick.
    void setCompileWake(void (*wake)()) { wake_ = wake; }

    // A fixed seed for the show's random generator, for repeatable runs.
    void setSeed(uint32_t seed) {
        seeded_ = true;
        seed_ = seed;
    }

    Rect clientRect() const override;
    std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool directX) override;
    uint64_t currentFileTime() override;
    void compileFinished() override {
        if (wake_) wake_();
    }
    void imageSize(uint32_t bitmapId, int32_t& width, int32_t& height) override;
    void drawImage(const PaintTarget& target, uint32_t bitmapId, int32_t x, int32_t y, const Rect* clip) override;
    void tileImage(const PaintTarget& target, uint32_t bitmapId, const Rect& area, const Rect* exclude) override;
    void fillRect(const PaintTarget& target, const Rect& area, uint32_t colour) override;
    void drawText(const PaintTarget& target, const char* text, int32_t x, int32_t y) override;
    void measureText(const char* text, int32_t& width, int32_t& height) override;

    // DisplayBuffer::Sink: the buffer's clip rectangle at its placement.
    int show(const DisplayBuffer& buffer, const PaintTarget& target) override;

private:
    WindowImage& image_;
    PictureShelf& pictures_;
    TextPainter* text_;
    bool canvasInImage_ = false;
    bool busy_ = false;
    Rect lent_;  // the canvas of the last buffer made in the image
    bool seeded_ = false;
    uint32_t seed_ = 0;
    void (*wake_)() = nullptr;
};
