#pragma once
#include <string>

// The museum's texts are 8-bit, in the Windows Western code page (1252):
// the same text in UTF-8, for window titles and fonts. The five bytes that
// code page leaves undefined become U+FFFD.
std::string utf8FromWindows1252(const char* text);
