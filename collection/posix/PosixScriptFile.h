#pragma once
#include <cstddef>
#include <string>

#include "collection/ScriptFile.h"

// ScriptFile's reading on a POSIX system: opened without blocking, so that a
// pipe or a device by that name cannot hang the reader, and checked to be a
// regular file on the descriptor it reads (no race with a rename between a
// status and an open).
ScriptFile::Problem readScriptFileNonBlocking(const std::string& path, std::string& text, size_t limit);
