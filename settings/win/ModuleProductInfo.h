#pragma once
#include <windows.h>

struct ProductInfo;

// The product record from the running module: the strings of its version
// resource (table "040904b0"), its product version and its file's creation time.
class ModuleProductInfo {
public:
    // Makes the module the source of this process's product record.
    static void install(HINSTANCE module);
    // Fills a zeroed record from the installed module (the program's own file
    // when none was installed).
    static void fill(ProductInfo& record);
};
