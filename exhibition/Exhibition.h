#pragma once
#include <cstdint>
#include <memory>

#include "buffers/Buffer.h"
#include "buffers/Rect.h"
#include "exhibition/ScreenSaver.h"

class CompileStop;
class Pattern;
class StandInBuffer;
class PatternCompiler;
class Template;

// The show of the screen-saver window, the same on every platform: it reads
// the settings, takes the chosen template from the museum, lays out a canvas
// and steps the painting on every tick. In the framed presentation the
// canvas hangs in a picture frame on a wall with the painting's title and
// derivation under it; in the full-screen presentation, and always in the
// preview window, the canvas fills the window.
class Exhibition : public ScreenSaver {
public:
    // Reads "FullScreen", "DirectX" and "TemplateId", seeds the shared random
    // generator and lays out the first canvas; no pattern is made yet.
    explicit Exhibition(ExhibitionHost& host);
    // Destroys the pattern and the buffer, then releases the museum.
    ~Exhibition() override;

    // The wall, the frame and the caption (framed presentation), then the
    // canvas or its placeholder.
    void onPaint(const PaintTarget& target) override;
    // One step of the show: 1 a frame was shown, 2 nothing to show (stop the
    // timer), 3 a painting started or failed to start (repaint everything).
    int onTimer(const PaintTarget& target) override;

    // From now on each painting is compiled on a thread of its own while the
    // placeholder shows, so that the window's thread stays free for the
    // user's input; a compilation under way is stopped within a statement
    // when the canvas is laid out anew or the show is destroyed. With
    // `ahead` (and where there are threads) the next painting is compiled
    // at background priority from the first frame of the one before it on,
    // on a canvas of its own laid out then, and goes on show the tick after
    // that one ends, without a placeholder between them.
    void compileOffThread(bool ahead = true);
    // A painting is being compiled off the window's thread while its
    // placeholder shows.
    bool compiling() const;
    // The next painting is being made, or has been and waits, while the one
    // before it is on show.
    bool compilingAhead() const { return ahead_.seat != nullptr; }
    // The next painting has been made and waits for the end of this one.
    bool aheadReady() const;
    // The request that stops such a compilation (from any thread, or a
    // signal handler); null when the show compiles on its own thread.
    CompileStop* compileStop() const;

    // Places the canvas in the client area and makes its buffer.
    void layOutCanvas();
    // The black canvas with the loading ornament or the "No picture" sign.
    void drawPlaceholder(const PaintTarget& target);

    // The caption under the frame: the shown painting's title and
    // derivation; "Loading..." before its pattern is made; "No picture"
    // without a template.
    const char* captionTitle() const;
    const char* captionDerivation() const;

    // Where the caption goes: the top-left corners of its two lines, the
    // second one a line of the font below the first, and the museum label
    // behind them, a cream card on the wall under the frame's left corner
    // sized to the lines, with a thin shadow below and to the right.
    struct Caption {
        int32_t x = 0;
        int32_t titleY = 0;
        int32_t derivationY = 0;
        Rect label;
    };
    Caption caption() const;
    // The frame's outer rectangle around the canvas.
    Rect frameRect() const;

    // The label's card and shadow, and how far the shadow lies from the card.
    static constexpr uint32_t kLabelColour = 0xF3EBD3;
    static constexpr uint32_t kShadowColour = 0x1C1610;
    static constexpr int32_t kShadowOffset = 2;
    // The lines of the caption are at least this far apart.
    static constexpr int32_t kMinLineSpacing = 11;

    bool fullScreen() const { return fullScreen_; }
    bool directX() const { return directX_; }
    int32_t templateId() const { return templateId_; }
    Template* shownTemplate() const { return template_; }
    const Rect& canvasRect() const { return canvasRect_; }
    Buffer* buffer() const { return buffer_.get(); }
    Pattern* pattern() const { return pattern_.get(); }
    int frameStyle() const { return frameStyle_; }
    // Bitmap ids, 0 when not loaded.
    uint32_t loadingImage() const { return loadingImage_; }
    uint32_t noPictureImage() const { return noPictureImage_; }

    // Canvas layout for a window of W x H: the proportion p (above 0) and two
    // draws r1, r2 of the random generator give the canvas rectangle.
    static Rect canvasFor(int32_t width, int32_t height, double proportion, int r1, int r2);
    // A canvas moved up, never above the window's top, until the `below`
    // pixels that the frame and caption take under it fit in a window
    // `height` high; a canvas whose surroundings fit stays where it is.
    static Rect keepInside(const Rect& canvas, int32_t height, int32_t below);

private:
    void releaseBuffer();
    // The canvas for the template in frame style `style`: the client area in
    // the full-screen presentation, else a place drawn from the random
    // generator.
    Rect placeCanvas(int style) const;
    // Lays out the next painting's canvas and starts compiling it there.
    void startAhead();
    // The next painting goes on show where it was laid out; answers the
    // tick's result.
    int handOver();
    // A pattern made for a stand-in canvas, attached to the real buffer; a
    // canvas that turned out otherwise than foreseen gets its pattern made
    // anew for it.
    Pattern* seated(Pattern* made);
    // The sizes of the frame's edges in style `style`.
    void frameEdges(int style, int32_t& leftW, int32_t& topH, int32_t& rightW, int32_t& bottomH) const;
    // The height of the caption's font and the spacing of its lines.
    void captionLines(int32_t& fontHeight, int32_t& spacing) const;
    // How far the label of two lines reaches below the frame's outer edge.
    int32_t captionDepth() const;
    // Takes the pattern made for the template (null: none could be made).
    int patternMade(Pattern* made);

    bool fullScreen_ = false;
    bool directX_ = false;
    int32_t templateId_ = 0;
    Template* template_ = nullptr;  // owned by the museum
    Rect canvasRect_;
    std::unique_ptr<PatternCompiler> compiler_;  // ended before the pattern, the buffer and the museum go
    std::unique_ptr<Pattern> pattern_;  // destroyed before the buffer it draws into
    bool paintedFrame_ = false;         // the pattern on show has painted a frame
    // What the pattern on show draws through when it was made ahead: goes
    // after the pattern, before the buffer.
    std::unique_ptr<StandInBuffer> seat_;
    uint32_t seatRandomState_ = 0;  // the random generator as the pattern's making began
    std::unique_ptr<Buffer> buffer_;
    // The next painting, laid out and compiling while the one before it is
    // on show: its canvas, its frame style, and the stand-in it is compiled
    // for. In the full-screen presentation it will draw into the same buffer.
    struct Ahead {
        Rect canvas;
        int frameStyle = 0;
        std::unique_ptr<StandInBuffer> seat;
        uint32_t randomState = 0;  // as its making began
    };
    bool compileAhead_ = false;
    bool aheadTried_ = false;  // the next painting was laid out for the one on show
    Ahead ahead_;
    int frameStyle_ = 0;
    uint32_t loadingImage_ = 0;
    uint32_t noPictureImage_ = 0;
};
