#pragma once
#include <cstddef>

// Writes the user's painting so that the file on disk is always a whole
// script: the new text goes into a temporary file beside it ("….new"), every
// write is checked, and only a complete copy replaces the old file, in one
// step. The folder is made when it is not there yet.
class ScriptFileWriter {
public:
    // False when anything failed; the old file is then as it was, and the
    // temporary file is gone.
    static bool write(const char* path, const char* bytes, size_t length);
};
