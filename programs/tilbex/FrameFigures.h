#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct PixelLock;

// What a painter reads off a painting frame by frame: how bright each frame
// is, how much it changed since the one before, the colour it leaves, and
// which hues the whole run shows. Fed one frame at a time by `tilbex measure`.
class PaintingFigures {
public:
    // Twelve hues of 30 degrees each, red first, then a bin for greys and
    // one for near black.
    static constexpr int kHues = 12;
    static constexpr int kGrey = kHues;
    static constexpr int kBlack = kHues + 1;

    // A frame is dark when its mean level (red, green and blue over the
    // whole frame) is below this: the level at which a dimmed room no longer
    // shows anything but the brightest forms.
    static constexpr double kDarkLevel = 40.0;

    struct Frame {
        double brightness = 0;  // mean level, 0 to 255
        double motion = 0;      // mean change of a channel since the frame before, in levels
        uint32_t colour = 0;    // mean colour, 0x00RRGGBB
    };

    // Adds a frame of 0x00RRGGBB pixels. Every frame must have the size of
    // the first; the first frame's motion is 0.
    void addFrame(const PixelLock& pixels);

    const std::vector<Frame>& frames() const { return frames_; }
    // The share of frames darker than kDarkLevel, 0 to 1.
    double darkShare() const;
    double meanMotion() const;
    // The bins (hues, then kGrey and kBlack) with their share of all pixels
    // of all frames, largest first; bins that hold nothing are left out.
    std::vector<std::pair<int, double>> hueShares() const;

    static const char* binName(int bin);
    // The bin of one pixel.
    static int binOf(uint32_t pixel);

private:
    std::vector<uint8_t> previous_;
    std::vector<Frame> frames_;
    std::array<uint64_t, kHues + 2> bins_{};
};
