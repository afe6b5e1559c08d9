#pragma once

// One channel of a flash: the gain goes from `initialLuminosity` to a peak of
// initial + `swing` at frame `median` and on to `finishLuminosity`, with a
// Gaussian front and tail of steepness `frontQuality` and `tailQuality`.
struct FlashChannel {
    double initialLuminosity, finishLuminosity, median, swing, frontQuality, tailQuality;
};
