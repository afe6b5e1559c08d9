/*
 * Plays one museum painting at a time on a canvas kept for the object's whole life, copying it to
 * RGBA bytes after each step. `setTemplate` chooses the painting and `tick` moves it on.
 */
#include "programs/web/Thumbnail.h"

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "programs/web/RgbaCopy.h"

Thumbnail::Thumbnail()
    : canvas_(std::make_unique<DisplayBuffer>(Rect{0, 0, kSize, kSize})), rgba_(size_t(kSize) * kSize * 4, 0) {}

Thumbnail::~Thumbnail() = default;

bool Thumbnail::setTemplate(uint32_t catalogNumber) {
    pattern_.reset();
    Template* t = Museum::instance()->find(catalogNumber);
    if (t && !dynamic_cast<MultiTemplate*>(t)) pattern_.reset(t->createPattern(*canvas_));
    // Also done without a pattern, so that the previous painting's picture does not stay in the
    // bytes.
    canvas_->clear();
    copyOut();
    return pattern_ != nullptr;
}

bool Thumbnail::tick() {
    if (!pattern_) return false;
    if (pattern_->advance()) {
        pattern_->paint();
    } else {
        pattern_->restart();
        canvas_->clear();
    }
    copyOut();
    return true;
}

void Thumbnail::copyOut() {
    PixelLock pixels;
    canvas_->lock(pixels);
    copyLockToRgba(pixels, rgba_.data());
    canvas_->unlock(pixels);
}
