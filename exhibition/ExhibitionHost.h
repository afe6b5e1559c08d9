#pragma once
#include <cstdint>
#include <memory>

#include "buffers/Buffer.h"
#include "buffers/Rect.h"

// What the show needs from the window it runs in. Each platform implements
// it: GDI on Windows, the viewer's window on Linux, plain memory for tests
// and the command-line tool. Everything the show decides (layout, captions,
// what to draw where) stays in the show; the host only carries it out.
class ExhibitionHost {
public:
    virtual ~ExhibitionHost() = default;

    // The window's client area: (0, 0, width, height).
    virtual Rect clientRect() const = 0;

    // A display buffer covering `placement` of the client area: a DirectDraw
    // buffer when `directX` is set, otherwise the window's pixel buffer.
    // Null when none can be made.
    virtual std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool directX) = 0;

    // Whether frames can be presented through DirectDraw on this display.
    virtual bool isDirectDrawAvailable() { return false; }

    // A compilation the show waits for has ended, on its own thread: the
    // host may call the timer's next step at once, so that the painting
    // shows when it is ready instead of up to a tick later, and count its
    // ticks on from that step. Called on the compiling thread, so it only
    // posts the window a wake-up (a message, an event). By default the
    // painting waits for the next tick.
    virtual void compileFinished() {}

    // The time that seeds the shared random generator, as 100-nanosecond
    // intervals since 1 January 1601 (UTC).
    virtual uint64_t currentFileTime();

    // Pictures by bitmap id (see BitmapIds.h and FrameStyle.h). A picture
    // that could not be loaded has size 0 and draws nothing. The host knows
    // which pictures it loaded with the key colour.
    virtual void imageSize(uint32_t bitmapId, int32_t& width, int32_t& height) = 0;
    // Draws a picture with its top-left corner at (x, y), clipped to `clip` when given.
    virtual void drawImage(const PaintTarget& target, uint32_t bitmapId, int32_t x, int32_t y,
                           const Rect* clip) = 0;
    // Tiles a picture over `area` from its top-left corner, clipped to `area`,
    // leaving `exclude` untouched when given.
    virtual void tileImage(const PaintTarget& target, uint32_t bitmapId, const Rect& area,
                           const Rect* exclude) = 0;
    // Fills a rectangle with a colour 0x00RRGGBB.
    virtual void fillRect(const PaintTarget& target, const Rect& area, uint32_t colour) = 0;
    // Writes one line of text with its top-left corner at (x, y): the default
    // GUI font, black, on a transparent background.
    virtual void drawText(const PaintTarget& target, const char* text, int32_t x, int32_t y) = 0;
    // The width a line of text takes in that font, and the font's height
    // (the same for every text). A host that writes no text answers 0, 0.
    virtual void measureText(const char* text, int32_t& width, int32_t& height) {
        (void)text;
        width = height = 0;
    }
};
