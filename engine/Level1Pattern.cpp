/*
 * Steps both scenario trees once per frame in `advance`, which leaves that frame's painter and
 * transition for `paint` to use. Painters draw on the canvas, transitions render it into the
 * target, and the two variants differ in where the canvas lives between effects.
 */
#include "engine/Level1Pattern.h"

#include "buffers/Buffer.h"
#include "engine/PainterProxy.h"
#include "engine/TransitionProxy.h"

Level1Pattern::Level1Pattern(Template* source, Buffer& target, SuperLoop* paintScenario,
                             SuperLoop* sceneScenario)
    : sourceTemplate_(source),
      target_(target),
      offscreen_(target, false),
      paintScenario_(paintScenario),
      sceneScenario_(sceneScenario) {
    target_.clear();
    offscreen_.clear();
}

Level1Pattern::~Level1Pattern() = default;

bool Level1Pattern::advance() {
    bool paintRuns = paintScenario_ && paintScenario_->isRunning();
    // A step that answers null or another kind of leaf gives no painter, yet the frame still
    // counts as running.
    currentPainter_ = paintRuns ? dynamic_cast<PainterProxy*>(paintScenario_->step()) : nullptr;
    bool sceneRuns = sceneScenario_ && sceneScenario_->isRunning();
    currentTransition_ = sceneRuns ? dynamic_cast<TransitionProxy*>(sceneScenario_->step()) : nullptr;
    return paintRuns || sceneRuns;
}

void Level1Pattern::restart() {
    if (paintScenario_) paintScenario_->reset();
    if (sceneScenario_) sceneScenario_->reset();
    currentPainter_ = nullptr;
    currentTransition_ = nullptr;
    target_.clear();
    offscreen_.clear();
    onRestart();
}

Level1PatternGDI::Level1PatternGDI(Template* source, Buffer& target, SuperLoop* paintScenario,
                                   SuperLoop* sceneScenario)
    : Level1Pattern(source, target, paintScenario, sceneScenario) {}

int Level1PatternGDI::paint() {
    if (currentTransition_) {
        // On an effect's first frame the canvas exists only in the target, so it is pulled
        // offscreen before the transition overwrites it.
        if (canvasInTarget_) {
            offscreen_.pull();
            canvasInTarget_ = false;
        }
        if (currentPainter_) currentPainter_->paint(offscreen_);
        currentTransition_->render(target_, offscreen_);
    } else if (currentPainter_) {
        // After an effect the target holds transformed pixels, so the canvas is put back before
        // the painter adds to it.
        if (!canvasInTarget_) {
            offscreen_.present(PaintTarget{});
            canvasInTarget_ = true;
        }
        currentPainter_->paint(target_);
    }
    return 1;
}

int Level1PatternDD::paint() {
    if (currentPainter_) currentPainter_->paint(offscreen_);
    if (currentTransition_) {
        currentTransition_->render(target_, offscreen_);
    } else {
        offscreen_.present(PaintTarget{});
    }
    return 1;
}
