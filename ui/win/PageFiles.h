#pragma once
#include <windows.h>

#include <cstddef>

// The module's HTML pages and their files as plain files, for when no browser
// object can show them from the module: every resource of type 23 is written
// under its own name, in lower case, into the folder "Tilbex pages" of the
// user's temporary files.
namespace PageFiles {

constexpr const char* kFolderName = "Tilbex pages";

// Writes the files and puts the full name of `page` in `path`. False when a
// file could not be written completely, `page` is not among them, or a name
// is not a plain file name (letters, digits, "-", "_" and inner dots).
bool write(HMODULE module, const char* page, char* path, size_t size);

// Whether `name` is a plain file name that stays inside its folder.
bool isPlainName(const char* name);

// Opens a file with the system's handler for its kind; tests put in one that
// only records the file. Null restores the default.
using Opener = bool (*)(const char* path);
void setOpener(Opener opener);
bool open(const char* path);

}  // namespace PageFiles
