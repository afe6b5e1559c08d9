// Opens one of the module's pages as About and Help do, with the browser
// object made unavailable so that the page goes to the system's handler of
// HTML files. Usage: OpenModulePage <page file> ("about.html" or
// "script.html"). Prints what was opened and where; exit code 0 when the
// page was written out and handed to the handler.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "ui/win/ModulePage.h"
#include "ui/win/PageFiles.h"

#include <shellapi.h>

namespace {

IWebBrowser2* noBrowser() { return nullptr; }

char opened[MAX_PATH];

// The system's handler, as the module calls it, and what it answered.
bool openAndRecord(const char* path) {
    std::snprintf(opened, sizeof opened, "%s", path);
    const INT_PTR answer =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL));
    std::printf("handler answered %d\n", int(answer));
    return answer > 32;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const ModulePage& page =
        std::strcmp(argv[1], "script.html") == 0 ? ModulePage::kScriptReference : ModulePage::kAbout;
    BrowserBox::setCreator(noBrowser);
    PageFiles::setOpener(openAndRecord);
    std::unique_ptr<BrowserBox> box;
    const PageOpened result = openModulePage(box, GetModuleHandleA(nullptr), page);
    std::printf("opened %s: %s\n", page.file,
                result == PageOpened::InDefaultHandler ? "with the default handler"
                : result == PageOpened::InBrowserBox   ? "in a browser box"
                                                       : "nothing");
    if (opened[0]) std::printf("file %s\n", opened);
    std::fflush(stdout);
    return result == PageOpened::InDefaultHandler ? 0 : 1;
}
