#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The script texts of the Windows module: resources of type 12033 in the
// module file, and the user's painting "MyScript.tbs" beside it.
class ModuleScripts {
public:
    // Makes the module the source of the script resources and of the user's path.
    static void install(HINSTANCE module);
    // The bytes of resource 12033/name of the module; they stay with the module.
    static bool find(uint32_t name, const unsigned char*& bytes, size_t& size);
    // The module's drive and folder with "MyScript.tbs"; false when the
    // module's file name cannot be had (or needs 260 characters or more).
    static bool userScriptPath(std::string& path);
};
