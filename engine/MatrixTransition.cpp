// The tone effects' frame: every pixel of the target is the same pixel of the
// canvas with each channel looked up in that channel's row for the frame. The
// canvas is only read and the target wholly rewritten, so nothing accumulates.
#include "engine/MatrixTransition.h"

#include "buffers/Buffer.h"
#include "engine/ToneRows.h"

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
        toneRows(from.bits, to.bits, from.width, from.height, from.pitch, red, green, blue);
    }
    target.unlock(to);
    canvas.unlock(from);
}
