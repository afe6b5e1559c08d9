#pragma once
#include <memory>

#include "buffers/MemoryBuffer.h"
#include "engine/Pattern.h"
#include "engine/SuperLoop.h"

class Buffer;
class PainterProxy;
class Template;
class TransitionProxy;

// What both pattern variants share: the template, the target, the offscreen
// mirror of the target, the two scenario roots and the leaves of the frame.
class Level1Pattern : public Pattern {
public:
    // Takes ownership of both roots (either may be null).
    Level1Pattern(Template* source, Buffer& target, SuperLoop* paintScenario, SuperLoop* sceneScenario);
    ~Level1Pattern() override;

    bool advance() override;
    void restart() override;
    Template* sourceTemplate() const override { return sourceTemplate_; }

    PainterProxy* currentPainter() const { return currentPainter_; }
    TransitionProxy* currentTransition() const { return currentTransition_; }

protected:
    virtual void onRestart() {}

    Template* sourceTemplate_;
    Buffer& target_;
    MemoryBuffer offscreen_;
    std::unique_ptr<SuperLoop> paintScenario_;
    std::unique_ptr<SuperLoop> sceneScenario_;
    PainterProxy* currentPainter_ = nullptr;
    TransitionProxy* currentTransition_ = nullptr;
};

// Draws straight into the target while no effect runs, and keeps the canvas
// offscreen only while one does. In a frame with neither painter nor effect the
// target keeps what it shows.
class Level1PatternGDI : public Level1Pattern {
public:
    Level1PatternGDI(Template* source, Buffer& target, SuperLoop* paintScenario, SuperLoop* sceneScenario);
    int paint() override;
    bool canvasInTarget() const { return canvasInTarget_; }

protected:
    void onRestart() override { canvasInTarget_ = true; }

private:
    bool canvasInTarget_ = true;
};

// Always draws into the offscreen buffer and copies or transforms it into the
// target every frame.
class Level1PatternDD : public Level1Pattern {
public:
    using Level1Pattern::Level1Pattern;
    int paint() override;
};
