#include "programs/tilbex/CurvesPicture.h"

#include <algorithm>
#include <cmath>

#include "programs/tilbex/DigitFont.h"
#include "programs/tilbex/ImageFile.h"

namespace {

// A panel is 50 s of show in 500 pixels (ten frames of 20 ms a pixel); the
// longest painting sets the scale when it runs longer. Brightness 0 to 255
// fills the plot's height, motion 0 to 10 levels a frame fills it too: the
// collection moves 1 to 6 levels a frame, so its curves use the lower half
// and a fast painting stands out.
constexpr int32_t kPlotWidth = 500;
constexpr uint32_t kFramesPerPanel = 2500;
constexpr int32_t kPlotHeight = 72;
constexpr double kMotionFull = 10.0;
constexpr int32_t kStrip = 8;  // the band of each moment's mean colour under the plot
constexpr int32_t kLabelWidth = 52;
constexpr int32_t kGap = 10;
constexpr int32_t kColumns = 2;
constexpr int32_t kPanelWidth = kLabelWidth + kPlotWidth;
constexpr int32_t kPanelHeight = kPlotHeight + 2 + kStrip;

constexpr uint32_t kBackground = 0x1C1C1C;
constexpr uint32_t kPlot = 0x0E0E0E;
constexpr uint32_t kTenSeconds = 0x2A2A2A;
constexpr uint32_t kDarkLine = 0x5A2020;
constexpr uint32_t kLabel = 0xC8C8C8;
constexpr uint32_t kBrightness[2] = {0xF2F2F2, 0x8A8A8A};
constexpr uint32_t kMotion[2] = {0xFF9A30, 0x9A5C20};

int32_t brightnessY(double level) {
    return kPlotHeight - 1 - int32_t(std::lround(std::min(255.0, std::max(0.0, level)) * (kPlotHeight - 1) / 255.0));
}

int32_t motionY(double motion) {
    return kPlotHeight - 1 - int32_t(std::lround(std::min(kMotionFull, std::max(0.0, motion)) * (kPlotHeight - 1) / kMotionFull));
}

// A curve as columns: each column joins the previous column's value to its
// own, so that steep changes stay one unbroken line.
template <typename Value>
void drawCurve(ImageFile& image, int32_t left, int32_t top, const std::vector<PaintingFigures::Frame>& frames,
               uint32_t framesPerPixel, uint32_t colour, Value value) {
    int32_t last = -1;
    for (int32_t x = 0; x < kPlotWidth; ++x) {
        const size_t frame = size_t(x) * framesPerPixel;
        if (frame >= frames.size()) break;
        const int32_t y = value(frames[frame]);
        const int32_t from = last < 0 ? y : last;
        for (int32_t j = std::min(from, y); j <= std::max(from, y); ++j) image.setPixel(left + x, top + j, colour);
        last = y;
    }
}

}  // namespace

std::unique_ptr<ImageFile> drawCurves(const std::vector<MeasuredPainting>& paintings) {
    size_t longest = 0;
    for (const MeasuredPainting& p : paintings)
        for (const PaintingFigures& run : p.seeds) longest = std::max(longest, run.frames().size());
    if (longest == 0) return nullptr;
    const uint32_t framesPerPixel =
        std::max<uint32_t>(kFramesPerPanel / kPlotWidth, uint32_t((longest + kPlotWidth - 1) / kPlotWidth));
    const int32_t count = int32_t(paintings.size());
    const int32_t rows = (count + kColumns - 1) / kColumns;
    const int32_t columns = std::min(count, kColumns);
    auto image = std::make_unique<ImageFile>(kGap + columns * (kPanelWidth + kGap), kGap + rows * (kPanelHeight + kGap),
                                uint8_t(kBackground >> 16), uint8_t(kBackground >> 8), uint8_t(kBackground));
    for (int32_t i = 0; i < count; ++i) {
        const MeasuredPainting& painting = paintings[size_t(i)];
        // Down each column first, so that the catalog reads in order.
        const int32_t left = kGap + (i / rows) * (kPanelWidth + kGap);
        const int32_t top = kGap + (i % rows) * (kPanelHeight + kGap);
        drawDigits(*image, left, top + (kPlotHeight - 10) / 2, painting.label, 2, kLabel);
        const int32_t plot = left + kLabelWidth;
        image->fill(plot, top, kPlotWidth, kPlotHeight, kPlot);
        const uint32_t tenSeconds = 500 / framesPerPixel;
        for (int32_t x = int32_t(tenSeconds); tenSeconds && x < kPlotWidth; x += int32_t(tenSeconds))
            image->fill(plot + x, top, 1, kPlotHeight, kTenSeconds);
        image->fill(plot, top + brightnessY(PaintingFigures::kDarkLevel), kPlotWidth, 1, kDarkLine);
        // Later seeds first, so that the first seed lies on top.
        for (size_t s = painting.seeds.size(); s-- > 0;) {
            const auto& frames = painting.seeds[s].frames();
            const size_t shade = s == 0 ? 0 : 1;
            drawCurve(*image, plot, top, frames, framesPerPixel, kMotion[shade],
                      [](const PaintingFigures::Frame& f) { return motionY(f.motion); });
            drawCurve(*image, plot, top, frames, framesPerPixel, kBrightness[shade],
                      [](const PaintingFigures::Frame& f) { return brightnessY(f.brightness); });
        }
        if (!painting.seeds.empty()) {
            const auto& frames = painting.seeds[0].frames();
            for (int32_t x = 0; x < kPlotWidth && size_t(x) * framesPerPixel < frames.size(); ++x)
                image->fill(plot + x, top + kPlotHeight + 2, 1, kStrip, frames[size_t(x) * framesPerPixel].colour);
        }
    }
    return image;
}
