#pragma once
#include <memory>
#include <string>
#include <vector>

#include "programs/tilbex/FrameFigures.h"

class ImageFile;

// The brightness and motion curves of several paintings in one picture, for
// `tilbex measure --curves`: a panel per painting, all on one time scale,
// with the runs of every seed drawn over one another.
struct MeasuredPainting {
    std::string label;                   // the catalog number, drawn beside the panel
    std::vector<PaintingFigures> seeds;  // one run per seed, the first drawn brightest
};

// The picture of the paintings; null when no frame was measured.
std::unique_ptr<ImageFile> drawCurves(const std::vector<MeasuredPainting>& paintings);
