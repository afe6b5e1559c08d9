// tilbex built without SDL2: the show has no window.
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/window/ShowWindow.h"

int runViewer(const std::vector<std::string>&) {
    return usageError("show", "this tilbex was built without SDL2 and has no window (Debian: libsdl2-dev); "
                              "run 'tilbex show --headless --ticks N'");
}
