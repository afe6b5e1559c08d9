#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "buffers/Rect.h"
#include "frontend/PictureShelf.h"
#include "frontend/WindowImage.h"

class TextPainter;

// The notes strip of the editor, over the top of a picture: a yellow band
// with a striped lower edge that slides down into view to show a message
// (the worded compile error of the script being watched) and slides back up
// and away when the message is cleared.
//
// The text is broken into lines at blanks to fit the strip's width; the strip
// is as tall as its text plus 12 pixels. Each slide step covers three
// quarters of the distance that is left, so a strip of 40 pixels shows 30,
// 37, 39 and then all 40.
class NotesStrip {
public:
    // The band's lower edge, 60 x 28, tiled along the bottom of the strip.
    static constexpr uint32_t kBackgroundBitmap = 8233;
    // The band above it, RGB(239, 218, 96), and the text on it, black.
    static constexpr uint32_t kBandColour = 0xEFDA60;
    static constexpr uint32_t kTextColour = 0x000000;

    // `text` may be null: the strip is then drawn without its words.
    // `background` may have size 0: the band then fills the whole strip.
    NotesStrip(TextPainter* text, const PictureShelf::Picture& background);

    // The message; an empty one sends the strip away. A new message slides
    // in from nothing, even over the strip of the one before.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    // The width of the picture the strip lies over; its lines are laid out
    // anew when it changes.
    void setWidth(int32_t width);

    // One step of the slide; false once the strip stands still.
    bool step();
    bool sliding() const { return height_ != target_; }
    // How much of the strip shows now, and how much will when it stands.
    int32_t height() const { return height_; }
    int32_t target() const { return target_; }
    // The strip's full size: the picture's width and the text's height + 12.
    int32_t fullHeight() const { return strip_.height(); }
    const std::vector<std::string>& lines() const { return lines_; }

    // Draws the part that shows over the top of `area` of the image: the
    // strip's lower edge is `height()` pixels below the area's top.
    void drawOver(WindowImage& image, const Rect& area) const;

private:
    void layOut();
    void render();

    TextPainter* painter_;
    const PictureShelf::Picture& background_;
    std::string text_;
    std::vector<std::string> lines_;
    int32_t width_ = 0;
    int32_t lineHeight_ = 0;
    int32_t height_ = 0;
    int32_t target_ = 0;
    WindowImage strip_;
};
