#pragma once
#include <string>
#include <vector>

// Whether the words of `render` ask for a recording (--out names a film or a GIF).
bool asksForFilm(const std::vector<std::string>& words);
// A painting recorded as a film or an animated GIF: `render` to .mp4, .mkv, .webm or .gif.
int runFilm(const std::vector<std::string>& words);
