#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "buffers/Rect.h"
#include "frontend/PictureShelf.h"
#include "frontend/WindowImage.h"
#include "programs/web/CaptionList.h"

class Exhibition;
class ViewerHost;

// The show of the page, run in the show's worker: the exhibition drawn into
// a window image the size of the page's canvas, with the RGBA copy of what
// changed for the canvas and the caption lines of the last full paint.
class WebShow {
public:
    WebShow();
    ~WebShow();

    // A new exhibition for a canvas of `width` x `height` (the settings and
    // the museum are read again); answers the tick result of its first paint.
    void start(int32_t width, int32_t height);
    // One tick of the exhibition: 1 a frame, 2 nothing to show, 3 repainted.
    int tick();
    // Paints everything again: wall, frame, captions and canvas.
    void repaint();

    const uint8_t* rgba() const { return rgba_.data(); }
    int32_t width() const { return image_.width(); }
    int32_t height() const { return image_.height(); }
    // What the last tick or repaint changed.
    const Rect& changed() const { return changed_; }
    const CaptionList& captions() const { return captions_; }
    Exhibition* exhibition() const { return exhibition_.get(); }

private:
    void takeChanged();

    WindowImage image_;
    PictureShelf pictures_;
    CaptionList captions_;
    std::unique_ptr<ViewerHost> host_;
    std::unique_ptr<Exhibition> exhibition_;
    std::vector<uint8_t> rgba_;
    Rect changed_;
};
