/*
 * Stores captions as lines instead of drawing them, so the image goes unused and empty text adds
 * nothing.
 */
#include "programs/web/CaptionList.h"

#include <cstring>

void CaptionList::write(WindowImage&, const char* text, int32_t x, int32_t y, uint32_t colour) {
    if (!text || !*text) return;
    lines_.push_back(Line{text, x, y, colour});
}

void CaptionList::measure(const char* text, int32_t& width, int32_t& height) {
    width = text ? int32_t(std::strlen(text)) * 6 : 0;
    height = 13;
}
