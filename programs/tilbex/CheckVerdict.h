#pragma once
#include <cstdint>
#include <string>

class PaintingSource;

// What tilbex check says of a loaded painting compiled for width x height:
// "ok CATALOG "TITLE"" or the worded error (with the budget's cause and a
// NUL byte's line); `ok` tells which.
std::string checkVerdict(PaintingSource& source, int32_t width, int32_t height, bool& ok);
