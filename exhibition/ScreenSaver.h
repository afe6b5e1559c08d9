#pragma once
#include <cstdint>

#include "buffers/Buffer.h"

class ExhibitionHost;

// The screen-saver window's general part: it knows its window and the timer
// period, and has a default look, a tiled background with the logo in the
// middle. The window's timer calls `onTimer`; its result tells the window
// what to do: 1 nothing more, 2 stop the timer, 3 repaint the whole window.
class ScreenSaver {
public:
    enum TickResult { kPainted = 1, kStopTimer = 2, kRepaint = 3 };

    // The client diagonal below which a window is the small preview of the
    // display settings, not a screen.
    static constexpr int32_t kPreviewDiagonal = 300;

    explicit ScreenSaver(ExhibitionHost& host);
    virtual ~ScreenSaver() = default;
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Milliseconds between ticks: 10 in a preview-sized window, else 20.
    virtual uint32_t timerInterval() const;
    virtual void onPaint(const PaintTarget& target);
    virtual int onTimer(const PaintTarget& target);

    bool isPreviewSized() const;
    // The diagonal, cut to an integer, is below 300 pixels.
    static bool isPreviewSized(int32_t width, int32_t height);

    ExhibitionHost& host() const { return host_; }
    // Bitmap ids of the default look: the tiled background (opaque) and the
    // logo (drawn with the key colour).
    uint32_t backgroundImage() const { return backgroundImage_; }
    uint32_t logoImage() const { return logoImage_; }

protected:
    ExhibitionHost& host_;
    uint32_t backgroundImage_;
    uint32_t logoImage_;
};
