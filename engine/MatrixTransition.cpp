// The tone effects' frame: every pixel of the target is the same pixel of the
// canvas with each channel looked up in that channel's row for the frame. The
// canvas is only read and the target wholly rewritten, so nothing accumulates.
#include "engine/MatrixTransition.h"

#include "buffers/Buffer.h"
#include "engine/KernelChecks.h"
#include "engine/RowBands.h"
#include "engine/ToneRows.h"

namespace {
// A rough cost of one pixel on one core, for the choice of threads
// (RowBands gives a frame a thread for each 2.5 ms of it). Measured at
// 1280 x 720 on one core: 0.31-0.33 ns a pixel for rows multiplied (nearly
// all), 0.41-0.43 looked up with VBMI, 0.92 with AVX2 alone. At 0.6 a
// 1920 x 1080 frame (1.2 ms) stays on the calling thread and a 3840 x 2160
// one (5 ms) gets two.
constexpr double kNanosPerPixel = 0.6;
}  // namespace

MatrixTransition::MatrixTransition(uint32_t length, std::unique_ptr<LuminosityTable> red,
                                   std::unique_ptr<LuminosityTable> green, std::unique_ptr<LuminosityTable> blue)
    : Transition(length), redTable_(std::move(red)), greenTable_(std::move(green)), blueTable_(std::move(blue)) {}

MatrixTransition::~MatrixTransition() = default;

void MatrixTransition::apply(uint32_t frame, Buffer& target, Buffer& canvas) {
    if (!redTable_ || !greenTable_ || !blueTable_) return;
    PixelLock from;
    canvas.lock(from);
    PixelLock to;
    target.lock(to);
    if (from.bits && to.bits && from.width == to.width && from.height == to.height && from.pitch == to.pitch &&
        from.width > 0 && from.height > 0 && from.pitch >= from.width * 4) {
        uint32_t last = redTable_->rows();
        if (greenTable_->rows() < last) last = greenTable_->rows();
        if (blueTable_->rows() < last) last = blueTable_->rows();
        const uint32_t r = frame < last ? frame : last - 1;
        const uint8_t* red = redTable_->row(r);
        const uint8_t* green = greenTable_->row(r);
        const uint8_t* blue = blueTable_->row(r);
        const ToneGains gains{redTable_->multiplier(r), greenTable_->multiplier(r), blueTable_->multiplier(r)};
        // A frame too large for one core within a tick is done in bands of rows.
        const uint8_t* source = from.bits;
        uint8_t* shown = to.bits;
        const int32_t width = from.width, pitch = from.pitch;
        RowBands::run(uint32_t(from.height), double(width) * kNanosPerPixel, [&](uint32_t first, uint32_t last) {
            TILBEX_KERNEL_EXPECT_BAND(int64_t(first), int64_t(last), int64_t(from.height));
            toneRows(source + size_t(first) * size_t(pitch), shown + size_t(first) * size_t(pitch), width,
                     int32_t(last - first), pitch, red, green, blue, &gains);
            return true;
        }, RowBands::Grain::Frame);
    }
    target.unlock(to);
    canvas.unlock(from);
}
