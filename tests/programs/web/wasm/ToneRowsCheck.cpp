// The tone effects' frames of the WebAssembly module, multiplied where the
// rows have multipliers, against the frames looked up one pixel at a time
// (tests/engine/GainFrames.h). Run with node; prints what differs and exits
// 1, else 0.
#include <cstdio>

#include "tests/engine/GainFrames.h"

int main() {
    const std::string differences = gainframes::differences();
    std::fputs(differences.c_str(), stdout);
    std::printf("tone rows in WebAssembly: %s\n", differences.empty() ? "same frames" : "FAILED");
    return differences.empty() ? 0 : 1;
}
