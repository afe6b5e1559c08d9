#pragma once
#include <cstdint>
#include <string>

class ImageFile;

// Digits drawn from a 3 x 5 pixel font, each pixel a `scale` x `scale` square.
// For the labels of the contact sheet; other characters are left blank.
void drawDigits(ImageFile& image, int32_t x, int32_t y, const std::string& text, int32_t scale, uint32_t colour);
// The width in pixels of a text drawn that way.
int32_t digitsWidth(const std::string& text, int32_t scale);
