/*
 * Compiles the editor's text and plays the resulting pattern on a canvas fitted into the picture.
 * `compile` replaces template, canvas and pattern together; `tick` and `rewind` then work on that
 * pattern and do nothing without one. Whatever changes the canvas ends in `copyOut`, which
 * refreshes the RGBA bytes.
 */
#include "programs/web/EditorPreview.h"

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "programs/web/RgbaCopy.h"
#include "script/CompileError.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "ui/PreviewCanvas.h"
#include "ui/PreviewStep.h"

EditorPreview::EditorPreview() {
    ScriptResource preludeText(ScriptResource::kPrelude);
    prelude_ = std::make_unique<Level1Template>(preludeText.text() ? preludeText.text() : "", nullptr);
}

// Defined here, where the types that the header only declares are complete.
EditorPreview::~EditorPreview() = default;

EditorPreview::Outcome EditorPreview::compile(const char* text, int32_t width, int32_t height) {
    // The pattern was made on the canvas, so it goes before the canvas does.
    pattern_.reset();
    canvas_.reset();
    // The template gets a bare pointer to the prelude, which this object owns and keeps for its
    // whole life.
    template_ = std::make_unique<Level1Template>(text ? text : "", prelude_.get());
    placement_ = previewCanvas(Rect{0, 0, width, height}, template_->proportion());
    if (placement_.width() > 0 && placement_.height() > 0) {
        canvas_ = std::make_unique<DisplayBuffer>(placement_);
        pattern_.reset(template_->createPattern(*canvas_));
    }
    counter_.reset();
    error_.clear();
    errorLine_ = 0;
    if (pattern_) {
        // Sized before `copyOut` writes into it: a 200 x 100 canvas takes 80000 bytes.
        rgba_.assign(size_t(placement_.width()) * size_t(placement_.height()) * 4, 0);
        copyOut();
        return kPainting;
    }
    placement_ = Rect{};
    const CompileError* e = template_->lastError();
    // Only an error with both a code and a line is reported as one; any other failure, an empty
    // placement included, ends as kNoPassport.
    if (e && e->code != 0 && e->line != 0) {
        error_ = wordError(*e);
        errorLine_ = e->line;
        return kError;
    }
    error_ = messageText(MessageId::kInvalidPassport);
    return kNoPassport;
}

bool EditorPreview::tick() {
    if (!pattern_) return false;
    stepPreview(*pattern_, counter_);
    copyOut();
    return true;
}

void EditorPreview::rewind() {
    if (!pattern_) return;
    counter_.rewind();
    pattern_->restart();
    canvas_->clear();
    copyOut();
}

const char* EditorPreview::counterText() {
    counter_.text(counterText_);
    return counterText_;
}

uint32_t EditorPreview::catalogNumber() const { return pattern_ && template_ ? template_->catalogNumber() : 0; }

const char* EditorPreview::passportText(int what) const {
    if (!template_) return "";
    const char* text = what == 0 ? template_->title() : what == 1 ? template_->derivation() : template_->notes();
    return text ? text : "";
}

void EditorPreview::copyOut() {
    PixelLock pixels;
    canvas_->lock(pixels);
    copyLockToRgba(pixels, rgba_.data());
    canvas_->unlock(pixels);
}
