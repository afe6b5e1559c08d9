#pragma once
#include "buffers/Rect.h"

// Where the editor's preview puts the painting's canvas in its picture: the
// largest rectangle of the painting's proportion (width over height) that
// fits, centred. A proportion that is not above 0 takes the whole picture.
Rect previewCanvas(const Rect& picture, double proportion);
