#pragma once

class Buffer;
class Level1Template;

// How canvas units map to the pixels of a buffer: pixels per unit and the
// pixel position of the canvas's top left corner. The canvas has the
// passport's proportion (width / height) and its diagonal is the passport's
// scale in units; it is placed as large as it fits, centred. Without a
// proportion the scale's diagonal is stretched over the buffer's diagonal;
// without a scale the diagonal is the buffer's, so a unit is a pixel.
struct CanvasFit {
    double unit = 1.0;
    double originX = 0.0;
    double originY = 0.0;
};

CanvasFit fitCanvas(const Level1Template& script, const Buffer& buffer);
// The same from the numbers: the size of the buffer's placement in pixels
// and the passport's scale and proportion.
CanvasFit fitCanvas(double width, double height, double scale, double proportion);
