#pragma once
#include <memory>

#include "engine/LuminosityTable.h"
#include "engine/Transition.h"

// A tone effect: every pixel of the target is written from the same pixel of
// the canvas through one table row per channel and frame.
class MatrixTransition : public Transition {
public:
    ~MatrixTransition() override;
    void apply(uint32_t frame, Buffer& target, Buffer& canvas) override;

    const LuminosityTable* redTable() const { return redTable_.get(); }
    const LuminosityTable* greenTable() const { return greenTable_.get(); }
    const LuminosityTable* blueTable() const { return blueTable_.get(); }

protected:
    // Any table may be null; the effect then draws nothing.
    MatrixTransition(uint32_t length, std::unique_ptr<LuminosityTable> red,
                     std::unique_ptr<LuminosityTable> green, std::unique_ptr<LuminosityTable> blue);

private:
    std::unique_ptr<LuminosityTable> redTable_;
    std::unique_ptr<LuminosityTable> greenTable_;
    std::unique_ptr<LuminosityTable> blueTable_;
};
