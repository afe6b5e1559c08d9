#pragma once

// How one colour channel of the attractor steps: the cycle amplitude as a
// function of the divergence value. Phase is in radians.
struct ColorAnimation {
    double energy, frequency, phase, quality;
};
