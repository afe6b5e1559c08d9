#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The script texts of the Windows module: resources of type 12033 in the
// module file, and the places of the user's painting "MyScript.tbs": in the
// user's application data folder, or beside the module where older
// installations kept it (the module's folder is the system folder, which
// users cannot write).
class ModuleScripts {
public:
    // Makes the module the source of the script resources and of the user's path.
    static void install(HINSTANCE module);
    // The bytes of resource 12033/name of the module; they stay with the module.
    static bool find(uint32_t name, const unsigned char*& bytes, size_t& size);
    // "%APPDATA%\Tilbex\MyScript.tbs"; false when the folder is not known
    // or the path would need 260 characters or more.
    static bool userScriptPath(std::string& path);
    // The module's drive and folder with "MyScript.tbs"; false when the
    // module's file name cannot be had (or needs 260 characters or more).
    static bool moduleScriptPath(std::string& path);
};
