/*
 * Opens one of the module's HTML pages, first in a browser box and failing that through the
 * system's handler.
 */
#include "ui/win/ModulePage.h"

#include <cstdio>

#include "ui/win/PageFiles.h"

const ModulePage ModulePage::kAbout = {"About Museum of Tilbex", 320, 180, false, "about.html"};
const ModulePage ModulePage::kScriptReference = {"Tilbex Script Reference", 620, 460, true, "script.html"};

PageOpened openModulePage(std::unique_ptr<BrowserBox>& box, HMODULE module, const ModulePage& page) {
    if (box && box->isVisible()) {
        box->show(true);
        return PageOpened::InBrowserBox;
    }
    char moduleName[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(module, moduleName, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return PageOpened::Nothing;  // none, or cut off
    char address[MAX_PATH + 80];
    // A negative result turns into a huge unsigned value, so one comparison catches both a failure
    // and an address that was cut off.
    if (unsigned(std::snprintf(address, sizeof address, "res://%s/%s", moduleName, page.file)) >= sizeof address)
        return PageOpened::Nothing;

    // Destroys the old box before the new one is built; the next line alone would construct the
    // new box first.
    box.reset();
    box.reset(new BrowserBox(page.title, page.width, page.height, page.resizable));
    if (box->hasBrowser() && box->navigate(address)) {
        box->show(true);
        return PageOpened::InBrowserBox;
    }
    box.reset();
    char path[MAX_PATH];
    if (PageFiles::write(module, page.file, path, sizeof path) && PageFiles::open(path))
        return PageOpened::InDefaultHandler;
    return PageOpened::Nothing;
}
