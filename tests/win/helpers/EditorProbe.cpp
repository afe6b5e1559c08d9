// Looks at the script editor of a running "Tilbex.scr /c" from outside: finds
// its windows by their control ids and reports where they are and what the
// notes strip says, so that a test can click, type and read screenshots.
//
// Usage:
//   EditorProbe where ID     screen centre of item ID of the editor's page
//                            (257 the picture, 258 to 266 the buttons) or of
//                            the script (0): "x y"
//   EditorProbe layout       checks the page, the picture, the script and the
//                            buttons against the layout arithmetic
//   EditorProbe notes        the notes strip: "HEIGHT TEXT", 0 and no text when hidden
//   EditorProbe line N       the screen rectangle of line N's mark: "x y w h"
//                            (fails when the line is not fully in view)
//   EditorProbe edit         the script's screen rectangle inside its borders: "x y w h"
//   EditorProbe lines        how many whole lines the script shows: "N lines of H pixels in P"
//   EditorProbe scroll N     scrolls the script N lines down (up when negative)
//   EditorProbe repaint      makes the script paint itself again
// Exit code 0 when every check holds, 1 when one fails, 2 when a window is missing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/resource.h"
#include "tests/win/ProbeChecks.h"
#include "tests/win/WindowPlaces.h"
#include "ui/EditorLayout.h"

namespace {

using ProbeChecks::expectBox;
using ProbeChecks::finish;
using ProbeChecks::missing;

HWND findDialog() { return ProbeChecks::findDialog("Museum of Tilbex"); }

using WindowPlaces::inParent;

// The editor's page: the parent of the Reload button.
struct Editor {
    HWND page = nullptr;
    HWND script = nullptr;  // the script panel
    HWND edit = nullptr;
    HWND notes = nullptr;

    bool find() {
        HWND dialog = findDialog();
        if (!dialog) return false;
        // The page is the child dialog with the Expand and Step on buttons.
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsWindowVisible(child) && GetDlgItem(child, IDC_EXPAND) && GetDlgItem(child, IDC_STEP_ON)) page = child;
        }
        if (!page) return false;
        script = GetDlgItem(page, IDC_SCRIPT_PANEL);
        edit = script ? GetDlgItem(script, IDC_SCRIPT_EDIT) : nullptr;
        notes = script ? GetDlgItem(script, IDC_SCRIPT_NOTES) : nullptr;
        return page && edit && notes;
    }
};

void printCentre(HWND window) {
    const Box b = WindowPlaces::onScreen(window);
    std::printf("%d %d\n", b.x + b.width / 2, b.y + b.height / 2);
}

int checkLayout(const Editor& e, HINSTANCE module) {
    EditorLayout::Parts parts;
    auto extent = [&](int bitmap) { return WindowPlaces::picture(module, bitmap, 2); };
    const int playback[] = {IDB_RELOAD, IDB_REWIND, IDB_STOP, IDB_PLAY, IDB_STEP_ON};
    for (int i = 0; i < EditorLayout::kPlaybackButtons; ++i) parts.playback[i] = extent(playback[i]);
    parts.help = extent(IDB_HELP);
    parts.expose = extent(IDB_EXPOSE);
    parts.lose = extent(IDB_LOSE);
    parts.expand = extent(IDB_EXPAND);
    const Box page = inParent(e.page);
    const DisplayScale scale = WindowPlaces::screenScale();
    const bool expanded = page.height > EditorLayout::of(parts, false, scale).page.height;
    const EditorLayout l = EditorLayout::of(parts, expanded, scale);
    std::printf("page %dx%d (%s)\n", page.width, page.height, expanded ? "expanded" : "normal");
    expectBox("page", Box{0, 0, page.width, page.height}, Box{0, 0, l.page.width, l.page.height});
    expectBox("picture", inParent(GetDlgItem(e.page, IDC_EDITOR_PICTURE)), l.picture);
    expectBox("script", inParent(e.script), l.script);
    for (int i = 0; i < EditorLayout::kPlaybackButtons; ++i)
        expectBox("playback button", inParent(GetDlgItem(e.page, IDC_RELOAD + i)), l.playback[i]);
    expectBox("Help", inParent(GetDlgItem(e.page, IDC_SCRIPT_HELP)), l.help);
    expectBox("Expose", inParent(GetDlgItem(e.page, IDC_EXPOSE)), l.expose);
    expectBox("Lose", inParent(GetDlgItem(e.page, IDC_LOSE)), l.lose);
    expectBox("Expand", inParent(GetDlgItem(e.page, IDC_EXPAND)), l.expand);
    RECT client;
    GetClientRect(GetDlgItem(e.page, IDC_EDITOR_PICTURE), &client);
    std::printf("picture client %ldx%ld\n", client.right, client.bottom);
    return finish();
}

int notes(const Editor& e) {
    char text[1000] = {};
    int height = 0;
    if (IsWindowVisible(e.notes)) {
        const Box strip = inParent(e.notes);
        height = strip.y + strip.height;
        if (height < 0) height = 0;
        GetWindowTextA(e.notes, text, sizeof text);
    }
    std::printf("%d %s\n", height, text);
    std::fflush(stdout);
    return 0;
}

int line(const Editor& e, int n) {
    const LRESULT index = SendMessageA(e.edit, EM_LINEINDEX, WPARAM(n - 1), 0);
    const LRESULT next = SendMessageA(e.edit, EM_LINEINDEX, WPARAM(n), 0);
    if (index < 0 || next < 0) return missing("the line");
    const LRESULT pos = SendMessageA(e.edit, EM_POSFROMCHAR, WPARAM(index), 0);
    const LRESULT below = SendMessageA(e.edit, EM_POSFROMCHAR, WPARAM(next), 0);
    if (pos == -1 || below == -1) return missing("the line in view");
    const int y = int(short(HIWORD(pos))), height = int(short(HIWORD(below))) - y;
    RECT client;
    GetClientRect(e.edit, &client);
    if (y < client.top || y + height > client.bottom) return missing("the whole line in view");
    POINT origin = {0, y - 1};
    ClientToScreen(e.edit, &origin);
    std::printf("%ld %ld %ld %d\n", origin.x, origin.y, client.right, height + 2);
    std::fflush(stdout);
    return 0;
}

// How many whole lines the script shows: its formatting rectangle's height
// over the height of a line (the distance from line 1 to line 2).
int lines(const Editor& e) {
    const LRESULT first = SendMessageA(e.edit, EM_POSFROMCHAR, WPARAM(SendMessageA(e.edit, EM_LINEINDEX, 0, 0)), 0);
    const LRESULT second = SendMessageA(e.edit, EM_POSFROMCHAR, WPARAM(SendMessageA(e.edit, EM_LINEINDEX, 1, 0)), 0);
    if (first == -1 || second == -1) return missing("two lines in view");
    const int height = int(short(HIWORD(second))) - int(short(HIWORD(first)));
    RECT format = {0, 0, 0, 0};
    SendMessageA(e.edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    if (height <= 0) return missing("a line's height");
    std::printf("%ld lines of %d pixels in %ld\n", (format.bottom - format.top) / height, height,
                format.bottom - format.top);
    std::fflush(stdout);
    return 0;
}

int editBox(const Editor& e) {
    RECT client;
    GetClientRect(e.edit, &client);
    POINT origin = {0, 0};
    ClientToScreen(e.edit, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return missing("a command");
    const std::string command = argv[1];
    Editor e;
    if (!e.find()) return missing("the editor");
    if (command == "where" && argc > 2) {
        const int id = std::atoi(argv[2]);
        HWND item = id == 0 ? e.edit : GetDlgItem(e.page, id);
        if (!item) return missing("the item");
        printCentre(item);
        std::fflush(stdout);
        return 0;
    }
    if (command == "layout") return checkLayout(e, GetModuleHandleA(nullptr));
    if (command == "notes") return notes(e);
    if (command == "line" && argc > 2) return line(e, std::atoi(argv[2]));
    if (command == "edit") return editBox(e);
    if (command == "lines") return lines(e);
    if (command == "repaint") {
        InvalidateRect(e.edit, nullptr, TRUE);
        return 0;
    }
    if (command == "scroll" && argc > 2) {
        const int n = std::atoi(argv[2]);
        for (int i = 0; i < std::abs(n); ++i) SendMessageA(e.edit, WM_VSCROLL, n > 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        return 0;
    }
    return missing("a known command");
}
