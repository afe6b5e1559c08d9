#include "collection/win/ModuleScripts.h"

#include "collection/Museum.h"
#include "collection/ScriptResource.h"

namespace {
HINSTANCE gModule = nullptr;
}  // namespace

void ModuleScripts::install(HINSTANCE module) {
    gModule = module;
    ScriptResource::setFinder(&ModuleScripts::find);
    Museum::setUserScriptPathSource(&ModuleScripts::userScriptPath);
}

bool ModuleScripts::find(uint32_t name, const unsigned char*& bytes, size_t& size) {
    HRSRC found = FindResourceA(gModule, MAKEINTRESOURCEA(name), MAKEINTRESOURCEA(ScriptResource::kType));
    if (!found) return false;
    HGLOBAL loaded = LoadResource(gModule, found);
    if (!loaded) return false;
    const void* data = LockResource(loaded);
    DWORD length = SizeofResource(gModule, found);
    if (!data && length) return false;
    bytes = static_cast<const unsigned char*>(data);
    size = length;
    return true;
}

bool ModuleScripts::userScriptPath(std::string& path) {
    char name[MAX_PATH];
    DWORD length = GetModuleFileNameA(gModule, name, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::string full(name, length);
    // Keep the drive and the folder; the file name and extension are replaced.
    size_t slash = full.find_last_of("\\/:");
    path = (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + "MyScript.tbs";
    return true;
}
