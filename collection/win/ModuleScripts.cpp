/*
 * Connects the script classes to a Windows module: install stores the module handle and registers
 * three callbacks, which later look up resources and build the two paths from that handle or the
 * user's environment. The path callbacks assign their result only on success.
 */
#include "collection/win/ModuleScripts.h"

#include <shlobj.h>

#include "collection/Museum.h"
#include "collection/ScriptResource.h"

namespace {
HINSTANCE gModule = nullptr;
}  // namespace

void ModuleScripts::install(HINSTANCE module) {
    gModule = module;
    ScriptResource::setFinder(&ModuleScripts::find);
    Museum::setUserScriptPathSource(&ModuleScripts::userScriptPath);
    Museum::setFormerScriptPathSource(&ModuleScripts::moduleScriptPath);
}

bool ModuleScripts::find(uint32_t name, const unsigned char*& bytes, size_t& size) {
    HRSRC found = FindResourceA(gModule, MAKEINTRESOURCEA(name), MAKEINTRESOURCEA(ScriptResource::kType));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(gModule, found);
    if (!loaded) return false;
    const void* data = LockResource(loaded);
    DWORD length = SizeofResource(gModule, found);
    // A null pointer is accepted only together with length 0.
    if (!data && length) return false;
    bytes = static_cast<const unsigned char*>(data);
    size = length;
    return true;
}

namespace {
const char kUserScriptName[] = "MyScript.tbs";
const char kUserFolder[] = "\\Tilbex\\";
}  // namespace

bool ModuleScripts::userScriptPath(std::string& path) {
    // The environment first, as every program of the user sees it; the
    // shell's answer when it is not set.
    char folder[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("APPDATA", folder, MAX_PATH);
    // A value that does not fit returns the size it needs, so a result of MAX_PATH or more means
    // the buffer holds no usable text.
    if (length == 0 || length >= MAX_PATH) {
        if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) return false;
        length = DWORD(lstrlenA(folder));
    }
    std::string full(folder, length);
    while (!full.empty() && (full.back() == '\\' || full.back() == '/')) full.pop_back();
    // kUserFolder brings its own leading backslash, so trailing ones were stripped; a folder of
    // nothing but separators ends up empty here.
    if (full.empty()) return false;
    full += kUserFolder;
    full += kUserScriptName;
    if (full.size() >= MAX_PATH) return false;
    path = full;
    return true;
}

bool ModuleScripts::moduleScriptPath(std::string& path) {
    char name[MAX_PATH];
    DWORD length = GetModuleFileNameA(gModule, name, MAX_PATH);
    // A name cut short is reported as the full buffer size, hence the upper bound.
    if (length == 0 || length >= MAX_PATH) return false;
    std::string full(name, length);
    // Keep the drive and the folder; the file name and extension are replaced.
    size_t slash = full.find_last_of("\\/:");
    // The separator is kept: "C:\Dir\a.dll" becomes "C:\Dir\MyScript.tbs".
    path = (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + kUserScriptName;
    return true;
}
