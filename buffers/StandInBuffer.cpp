#include "buffers/StandInBuffer.h"

namespace {

// What a lock answers before attaching: a buffer without pixels would make
// the pattern's offscreen canvas empty, so the lock names memory, one word
// that nothing is meant to write.
uint32_t unwritten = 0;

}  // namespace

StandInBuffer::StandInBuffer(const Rect& placement, Presentation presentation, const PixelLock& geometry)
    : placement_(placement), presentation_(presentation), geometry_(geometry) {
    geometry_.bits = geometry.width > 0 && geometry.height > 0 ? reinterpret_cast<uint8_t*>(&unwritten) : nullptr;
}

bool StandInBuffer::attach(Buffer& real) {
    if (real.placement() != placement_ || real.presentation() != presentation_) return false;
    PixelLock p;
    real.lock(p);
    real.unlock(p);
    if ((p.bits != nullptr) != (geometry_.bits != nullptr) || p.width != geometry_.width ||
        p.height != geometry_.height || p.pitch != geometry_.pitch)
        return false;
    real_ = &real;
    if (clearPending_) real_->clear();
    clearPending_ = false;
    return true;
}

void StandInBuffer::clear() {
    if (real_) real_->clear();
    else clearPending_ = true;
}

void StandInBuffer::lock(PixelLock& lock) {
    if (real_) real_->lock(lock);
    else lock = geometry_;
}
