#pragma once

#include "programs/tilbex/window/WindowScene.h"

struct ViewerOptions;

// Runs `scene` in the window `options` ask for: the display check, SDL's
// start, the window, the loop of events and ticks, and the end, in that
// order for every scene. Answers the exit status.
int runWindowScene(const ViewerOptions& options, WindowScene& scene);
