/*
 * Copies the module's type 23 resources to disk so that a page can be opened as an ordinary file.
 * `write` checks the page name, prepares the folder and has EnumResourceNamesA call
 * `writeResource`; the two share a `Writing`, through which the callback reports a failure and
 * whether the page turned up. `open` does not call `write`: the caller hands it the path that a
 * successful `write` filled in.
 */
#include "ui/win/PageFiles.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace PageFiles {

namespace {

constexpr size_t kMaxName = 64;
constexpr WORD kHtmlType = 23;

bool shellOpen(const char* path) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

Opener opener = shellOpen;

struct Writing {
    char folder[MAX_PATH];
    const char* page;
    bool failed;
    bool pageFound;
};

bool writeFile(const char* path, const void* data, DWORD size) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool complete = WriteFile(file, data, size, &written, nullptr) && written == size;
    // The close comes first in the condition, so the handle is released even after an incomplete
    // write.
    return CloseHandle(file) && complete;
}

BOOL CALLBACK writeResource(HMODULE module, LPCSTR type, LPSTR resourceName, LONG_PTR parameter) {
    Writing& writing = *reinterpret_cast<Writing*>(parameter);
    if (IS_INTRESOURCE(resourceName)) return TRUE;  // pages have names, not numbers
    char name[kMaxName];
    const size_t length = std::strlen(resourceName);
    // The length counts no terminating zero: 63 characters fit the 64-byte buffer, 64 do not. The
    // loop below runs to `length` inclusive to copy the zero.
    if (length >= sizeof name) {
        writing.failed = true;
        return FALSE;
    }
    for (size_t i = 0; i <= length; ++i) {
        const char c = resourceName[i];
        name[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    char path[MAX_PATH];
    HRSRC found = FindResourceA(module, resourceName, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    // The name is checked before it is joined to the folder. A negative snprintf result turns into
    // a huge unsigned number and so counts as too long.
    if (!isPlainName(name) || !data ||
        unsigned(std::snprintf(path, sizeof path, "%s%s", writing.folder, name)) >= sizeof path ||
        !writeFile(path, data, size)) {
        writing.failed = true;
        return FALSE;
    }
    if (lstrcmpiA(name, writing.page) == 0) writing.pageFound = true;
    return TRUE;
}

}  // namespace

bool isPlainName(const char* name) {
    if (!name || !*name || *name == '.' || std::strlen(name) >= kMaxName) return false;
    char last = 0;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_' && c != '.') return false;
        if (c == '.' && last == '.') return false;
        last = c;
    }
    return last != '.';
}

bool write(HMODULE module, const char* page, char* path, size_t size) {
    if (!isPlainName(page) || size == 0) return false;
    path[0] = 0;
    Writing writing = {};
    writing.page = page;
    char temporary[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof temporary, temporary);
    if (length == 0 || length >= sizeof temporary) return false;
    // One character is held back for the backslash added below: at most 258 characters, the
    // backslash and the zero fill the 260 bytes.
    if (unsigned(std::snprintf(writing.folder, sizeof writing.folder, "%s%s", temporary, kFolderName)) >=
        sizeof writing.folder - 1)
        return false;
    if (!CreateDirectoryA(writing.folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    // ERROR_ALREADY_EXISTS is also reported for a file of that name, so the attributes must show a
    // directory. A reparse point is refused because it could lead the files to another place.
    const DWORD attributes = GetFileAttributesA(writing.folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    std::strcat(writing.folder, "\\");
    EnumResourceNamesA(module, MAKEINTRESOURCEA(kHtmlType), writeResource, reinterpret_cast<LONG_PTR>(&writing));
    if (writing.failed || !writing.pageFound) return false;
    return unsigned(std::snprintf(path, size, "%s%s", writing.folder, page)) < size;
}

void setOpener(Opener open) { opener = open ? open : shellOpen; }

bool open(const char* path) { return opener(path); }

}  // namespace PageFiles
