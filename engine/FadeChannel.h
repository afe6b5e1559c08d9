#pragma once

// One channel of a fade-out: a linear fade to black with a Gaussian bell of
// height `swing` centred on frame `median`, of width about 1 / `quality` frames.
struct FadeChannel {
    double median, swing, quality;
};
