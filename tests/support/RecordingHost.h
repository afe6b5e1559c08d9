/*
 * Plays the window for exhibition tests without a screen. Pictures exist only as sizes in a map,
 * and each drawing call is appended to `calls` in the order made instead of touching pixels, so
 * tests can check what was drawn, where and in which order. Public fields set what the host
 * answers, such as its client area, text height and time, and can be changed between calls.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "exhibition/BitmapIds.h"
#include "exhibition/ExhibitionHost.h"
#include "exhibition/FrameStyle.h"

// A window in memory: display buffers of its own, pictures of the sizes
// the show expects, and a record of every drawing call.
class RecordingHost : public ExhibitionHost {
public:
    struct Call {
        std::string what;  // "image", "tile", "fill", "text"
        // For a fill this holds the colour, and for text it stays 0.
        uint32_t id = 0;
        Rect area;         // image: (x, y, x + w, y + h); tile and fill: the area
        bool hasExclude = false;
        Rect exclude;      // tile: the excluded rectangle; image: the clip
        std::string text;
    };

    RecordingHost(int32_t width, int32_t height) : client{0, 0, width, height} {
        sizes[kBackgroundBitmap] = {150, 150};
        sizes[kLogoBitmap] = {213, 50};
        sizes[kLoadingBitmap] = {154, 91};
        sizes[kNoPictureBitmap] = {77, 76};
        // Frame pieces take their sizes from the style table itself, so the two cannot drift
        // apart.
        for (int s = 0; s < FrameStyle::kStyles; ++s)
            for (const FrameStyle::Picture& p : FrameStyle::style(s).pieces) sizes[p.bitmapId] = {p.width, p.height};
    }

    Rect clientRect() const override { return client; }
    std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool directX) override {
        ++buffersMade;
        // The request is only noted; the buffer is the same kind either way.
        lastDirectX = directX;
        return std::make_unique<DisplayBuffer>(placement);
    }
    bool isDirectDrawAvailable() override { return directDraw; }
    uint64_t currentFileTime() override { return fileTime; }
    void imageSize(uint32_t id, int32_t& w, int32_t& h) override {
        // An id without a size counts as a picture of 0 by 0.
        auto it = sizes.find(id);
        w = it == sizes.end() ? 0 : it->second.first;
        h = it == sizes.end() ? 0 : it->second.second;
    }
    void drawImage(const PaintTarget&, uint32_t id, int32_t x, int32_t y, const Rect* clip) override {
        int32_t w, h;
        // The recorded area comes from the size map: a 77 by 76 picture at (10, 20) gives (10, 20,
        // 87, 96).
        imageSize(id, w, h);
        Call c{"image", id, Rect{x, y, x + w, y + h}, clip != nullptr, clip ? *clip : Rect{}, ""};
        calls.push_back(c);
    }
    void tileImage(const PaintTarget&, uint32_t id, const Rect& area, const Rect* exclude) override {
        calls.push_back(Call{"tile", id, area, exclude != nullptr, exclude ? *exclude : Rect{}, ""});
    }
    void fillRect(const PaintTarget&, const Rect& area, uint32_t colour) override {
        calls.push_back(Call{"fill", colour, area, false, Rect{}, ""});
    }
    void drawText(const PaintTarget&, const char* text, int32_t x, int32_t y) override {
        // Only the position is kept, as a rectangle without extent, and null text is recorded as
        // an empty string.
        calls.push_back(Call{"text", 0, Rect{x, y, x, y}, false, Rect{}, text ? text : ""});
    }

    // Lines of `textHeight` pixels, 6 pixels a character.
    void measureText(const char* text, int32_t& width, int32_t& height) override {
        // Seven characters measure 42 pixels. Null text has no width but still a line's height.
        width = text ? 6 * int32_t(std::string(text).size()) : 0;
        height = textHeight;
    }

    // Gives the earliest match, or null. The pointer leads into `calls`, so another drawing call
    // may invalidate it.
    const Call* findCall(const std::string& what, uint32_t id) const {
        for (const Call& c : calls)
            if (c.what == what && c.id == id) return &c;
        return nullptr;
    }

    Rect client;
    bool directDraw = false;
    bool lastDirectX = false;
    int buffersMade = 0;
    int32_t textHeight = 13;
    // A fixed time keeps results the same from run to run.
    uint64_t fileTime = 0x0123456789ABCDEFull;
    std::map<uint32_t, std::pair<int32_t, int32_t>> sizes;
    std::vector<Call> calls;
};
