/*
 * Replaces a file through a temporary neighbour: the parent folders are made, the bytes written
 * and flushed, the handle closed, and the copy then renamed over the target.
 */
#include "collection/win/ScriptFileWriter.h"

#include <windows.h>

#include <string>

namespace {

// Makes the folder that holds `path`, and the folders above it, as needed.
void makeFolderOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0) return;
    std::string folder = path.substr(0, slash);
    if (folder.size() == 2 && folder[1] == ':') return;  // a drive
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return;
    // Parents come first, since CreateDirectoryA makes just the last folder of a path. A failure
    // is not reported here; it surfaces when the temporary file cannot be created.
    makeFolderOf(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
}

bool writeAll(HANDLE file, const char* bytes, size_t length) {
    while (length > 0) {
        DWORD chunk = length > 0x100000 ? 0x100000 : DWORD(length);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written != chunk) return false;
        bytes += chunk;
        length -= chunk;
    }
    // Flushing before the rename keeps a name from pointing at data not yet on disk.
    return FlushFileBuffers(file) != 0;
}

}  // namespace

bool ScriptFileWriter::write(const char* path, const char* bytes, size_t length) {
    if (!path || !*path || (!bytes && length)) return false;
    const std::string target(path);
    const std::string temporary = target + ".new";
    if (temporary.size() >= MAX_PATH) return false;
    makeFolderOf(target);

    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = writeAll(file, bytes, length);
    // CloseHandle stands first so that the handle is closed even after a failed write; an open one
    // would block the rename and the delete.
    written = CloseHandle(file) != 0 && written;
    if (written &&
        MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}
