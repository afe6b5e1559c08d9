#pragma once
#include <windows.h>

#include <memory>

#include "ui/win/BrowserBox.h"

// One of the module's own HTML pages (resources of type 23, named by file
// name) and the browser box it opens in.
struct ModulePage {
    const char* title;
    int width;
    int height;
    bool resizable;
    const char* file;

    static const ModulePage kAbout;            // "About Museum of Tilbex", "about.html"
    static const ModulePage kScriptReference;  // "Tilbex Script Reference", "script.html"
};

enum class PageOpened { Nothing, InBrowserBox, InDefaultHandler };

// Shows `page`: again in `box` while that is visible; otherwise in a new box
// (the old one destroyed) navigated to "res://<module file>/<page file>".
// When the browser cannot be had or refuses the address, the module's pages
// are written to a folder of the user's temporary files and the page is
// opened with the system's handler of HTML files, and `box` is left empty.
// Opens nothing when the module's file name is cut off or unavailable.
PageOpened openModulePage(std::unique_ptr<BrowserBox>& box, HMODULE module, const ModulePage& page);
