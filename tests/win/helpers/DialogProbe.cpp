// Looks at the configuration dialog of a running "Tilbex.scr /c" from outside:
// finds its windows by their control ids and checks their sizes and places
// against the layout arithmetic, fed with what this system gives (dialog
// units of the module's own dialogs, the pictures' sizes, the system metrics).
//
// Usage:
//   DialogProbe layout              the dialog, its page, options and strip
//   DialogProbe where PANEL ID      screen centre of item ID of the dialog,
//                                   the strip or the list: "x y"
//   DialogProbe box PANEL ID        the screen rectangle of that item: "x y w h"
//   DialogProbe option N            a point on the title of the option at
//                                   position N, its catalog number and its
//                                   screen rectangle: "x y number l t w h"
//   DialogProbe card [left|right [above|below]]
//                                   the hover card beside the pointer: checks
//                                   its place and size (and the sides of the
//                                   pointer it opened on), prints its
//                                   picture's screen rectangle "x y w h"
//   DialogProbe nocard              true when no card is shown now
//   DialogProbe glide X Y           moves the pointer to X Y in small steps,
//                                   shorter apart than the card's rest, and
//                                   checks that no card opens on the way
//   DialogProbe popup CAPTION       the message box of that caption: checks
//                                   its layout and that its text fits
//   DialogProbe nopopup CAPTION     true when no box of that caption is shown now
// "card" and "popup" wait a few seconds for their window.
//   DialogProbe inside              every shown window of the dialog lies inside
//                                   the dialog's client area
//   DialogProbe move X Y            moves the dialog's window
//   DialogProbe ask                 asks a question box; the exit code is its answer
// Exit code 0 when every check holds, 1 when one fails, 2 when a window is missing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "collection/win/ModuleScripts.h"
#include "exhibition/win/Image.h"
#include "resources/resource.h"
#include "script/Template.h"
#include "settings/win/ModuleProductInfo.h"
#include "ui/ConfigureLayout.h"
#include "ui/MuseumGrid.h"
#include "ui/PopupLayout.h"
#include "ui/PreviewLayout.h"
#include "ui/StripLayout.h"
#include "ui/win/DialogLook.h"
#include "ui/win/MuseumPanel.h"
#include "ui/win/QuestionBox.h"
#include "ui/win/RootPanel.h"
#include "tests/win/ProbeChecks.h"
#include "tests/win/WindowPlaces.h"

namespace {

constexpr const char* kCaption = "Museum of Tilbex";
constexpr int kFirstOption = 0x7000;

using ProbeChecks::expectBox;
using ProbeChecks::expectTrue;
using ProbeChecks::failures;
using ProbeChecks::findDialog;
using ProbeChecks::finish;
using ProbeChecks::missing;

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK findById(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Any window under `top` with the control id.
HWND descendant(HWND top, int id) {
    Search search{id, nullptr};
    EnumChildWindows(top, findById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

using WindowPlaces::client;
using WindowPlaces::inParent;
using WindowPlaces::onScreen;

Extent buttonOf(HINSTANCE module, int bitmapId) { return WindowPlaces::picture(module, bitmapId, 2); }

using WindowPlaces::screenScale;

// The switches: lamp, gap of 5, label, one more pixel each way (at 96 dpi).
Extent switchOf(HINSTANCE module, int labelId) {
    const DisplayScale s = screenScale();
    Image on(module, IDB_LAMP_ON, DialogLook::kKeyColour, imageDpi(s));
    Image off(module, IDB_LAMP_OFF, DialogLook::kKeyColour, imageDpi(s));
    Image label(module, labelId, DialogLook::kKeyColour, imageDpi(s));
    const int offset = (on.width() > off.width() ? on.width() : off.width()) + s.of(5);
    return Extent{offset + label.width() + s.of(1), label.height() + s.of(1)};
}

INT_PTR CALLBACK quietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Hidden instances of the module's dialogs, for what this system makes of
// their dialog units and fonts.
struct OwnDialogs {
    HWND frame = nullptr;
    HWND list = nullptr;
    HWND information = nullptr;
    HWND preview = nullptr;

    explicit OwnDialogs(HINSTANCE module) {
        frame = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr, quietProc, 0);
        list = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_MUSEUM_PANEL), frame, quietProc, 0);
        information = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_INFORMATION), frame, quietProc, 0);
        preview = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_PREVIEW), frame, quietProc, 0);
    }
    ~OwnDialogs() {
        if (frame) DestroyWindow(frame);
    }
    int units(HWND dialog, int n, bool vertical) const {
        RECT r = {0, 0, vertical ? 0 : n, vertical ? n : 0};
        MapDialogRect(dialog, &r);
        return vertical ? r.bottom : r.right;
    }
};

Extent fullScreen() { return Extent{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)}; }

int checkLayout(HINSTANCE module) {
    HWND dialog = findDialog(kCaption);
    if (!dialog) return missing("the configuration dialog");
    HWND first = descendant(dialog, kFirstOption);
    if (!first) return missing("the options");
    HWND list = GetParent(first);
    HWND strip = GetParent(descendant(dialog, IDC_FULL_SCREEN));
    if (!strip) return missing("the control strip");
    OwnDialogs own(module);

    // The painting list: the museum's entries in a grid under the header.
    Museum* museum = Museum::instance();
    const uint32_t count = museum->count();
    const int rowHeight = own.units(own.list, 10, true);
    const int columnWidth = own.units(own.list, 88, false);
    const int headerHeight = client(GetDlgItem(own.list, IDC_MUSEUM_HEADER)).height;
    const DisplayScale scale = screenScale();
    std::printf("this system: %d dpi, rows of %d, columns of %d, header of %d, %u entries, full screen %dx%d\n",
                scale.dpi(), rowHeight, columnWidth, headerHeight, count, fullScreen().width, fullScreen().height);
    const MuseumGrid grid(count, rowHeight, columnWidth, headerHeight, scale);
    uint32_t found = 0;
    for (uint32_t i = 0; i < count; ++i) {
        HWND option = GetDlgItem(list, kFirstOption + static_cast<int>(i));
        if (!option) continue;
        ++found;
        char title[80] = {};
        GetWindowTextA(option, title, sizeof(title));
        Box actual = inParent(option);
        if (actual != grid.option(i) || std::strcmp(title, museum->at(i)->title()) != 0) {
            expectBox(title, actual, grid.option(i));
            expectTrue("the option's title is its entry's", std::strcmp(title, museum->at(i)->title()) == 0);
        }
    }
    char line[96];
    std::snprintf(line, sizeof(line), "%u options for %u entries, %u x %u, in their grid places", found, count,
                  grid.columns(), grid.rows());
    expectTrue(line, found == count && failures == 0);
    expectTrue("no option beyond the museum's entries", !GetDlgItem(list, kFirstOption + static_cast<int>(count)));
    expectBox("header", inParent(GetDlgItem(list, IDC_MUSEUM_HEADER)),
              Box{0, 0, grid.panel().width, headerHeight});

    // The dialog around the list.
    ConfigureLayout::Parts parts;
    parts.page = grid.panel();
    Image header(module, IDB_HEADER, imageDpi(scale)), logo(module, IDB_LOGO, DialogLook::kKeyColour, imageDpi(scale));
    parts.header = Extent{header.width(), header.height()};
    parts.logo = Extent{logo.width(), logo.height()};
    parts.save = buttonOf(module, IDB_SAVE);
    parts.close = buttonOf(module, IDB_CLOSE);
    const ConfigureLayout laid = ConfigureLayout::of(parts, scale);
    const Extent area = client(dialog);
    expectBox("client", Box{0, 0, area.width, area.height}, Box{0, 0, laid.client.width, laid.client.height});
    expectBox("painting list", inParent(list), laid.page);
    expectBox("Save", inParent(GetDlgItem(dialog, IDC_SAVE)), laid.save);
    expectBox("Close", inParent(GetDlgItem(dialog, IDC_CLOSE)), laid.close);
    expectBox("logo", inParent(GetDlgItem(dialog, IDC_LOGO)), laid.logo);
    expectBox("strip", inParent(strip), laid.strip);
    expectTrue("Save is shown", IsWindowVisible(GetDlgItem(dialog, IDC_SAVE)) != FALSE);

    const StripLayout row = StripLayout::of(laid.client.width, buttonOf(module, IDB_ABOUT),
                                            buttonOf(module, IDB_CREATE), switchOf(module, IDB_LABEL_FULL_SCREEN),
                                            switchOf(module, IDB_LABEL_DIRECTX), scale);
    expectBox("About", inParent(GetDlgItem(strip, IDC_ABOUT)), row.about);
    expectBox("Create", inParent(GetDlgItem(strip, IDC_CREATE)), row.mode);
    expectBox("Full Screen", inParent(GetDlgItem(strip, IDC_FULL_SCREEN)), row.fullScreen);
    expectBox("DirectX", inParent(GetDlgItem(strip, IDC_DIRECTX)), row.directX);
    expectTrue("Create is shown, Museum is not", IsWindowVisible(GetDlgItem(strip, IDC_CREATE)) &&
                                                     !IsWindowVisible(GetDlgItem(strip, IDC_MUSEUM)));

    // Centred on the full-screen work area at the first layout.
    const Box window = onScreen(dialog);
    expectBox("dialog on the screen", window, ConfigureLayout::place(true, window, fullScreen()));
    return finish();
}

struct Outside {
    RECT area;  // the dialog's client area on the screen
    int windows = 0;
};

BOOL CALLBACK checkInside(HWND window, LPARAM data) {
    auto* outside = reinterpret_cast<Outside*>(data);
    if (!IsWindowVisible(window)) return TRUE;
    ++outside->windows;
    RECT r;
    GetWindowRect(window, &r);
    const RECT& a = outside->area;
    if (r.left < a.left || r.top < a.top || r.right > a.right || r.bottom > a.bottom) {
        char line[96];
        std::snprintf(line, sizeof(line), "item %d inside the dialog", GetDlgCtrlID(window));
        expectBox(line, onScreen(window), Box{a.left, a.top, a.right - a.left, a.bottom - a.top});
    }
    return TRUE;
}

int checkInsideDialog() {
    HWND dialog = findDialog(kCaption);
    if (!dialog) return missing("the configuration dialog");
    Outside outside;
    GetClientRect(dialog, &outside.area);
    MapWindowPoints(dialog, HWND_DESKTOP, reinterpret_cast<POINT*>(&outside.area), 2);
    EnumChildWindows(dialog, checkInside, reinterpret_cast<LPARAM>(&outside));
    char line[96];
    std::snprintf(line, sizeof(line), "%d shown windows inside the client area", outside.windows);
    expectTrue(line, outside.windows > 0 && failures == 0);
    return finish();
}

HWND panelWindow(const char* panel) {
    HWND dialog = findDialog(kCaption);
    if (!dialog) return nullptr;
    if (std::strcmp(panel, "dialog") == 0) return dialog;
    if (std::strcmp(panel, "strip") == 0) return GetParent(descendant(dialog, IDC_FULL_SCREEN));
    if (std::strcmp(panel, "list") == 0) return GetParent(descendant(dialog, kFirstOption));
    return nullptr;
}

int printCentre(HWND window) {
    if (!window) return missing("the item");
    const Box b = onScreen(window);
    std::printf("%d %d\n", b.x + b.width / 2, b.y + b.height / 2);
    std::fflush(stdout);
    return 0;
}

int where(const char* panel, int id) {
    HWND parent = panelWindow(panel);
    return printCentre(parent ? GetDlgItem(parent, id) : nullptr);
}

int box(const char* panel, int id) {
    HWND parent = panelWindow(panel);
    HWND item = parent ? GetDlgItem(parent, id) : nullptr;
    if (!item) return missing("the item");
    const Box b = onScreen(item);
    std::printf("%d %d %d %d\n", b.x, b.y, b.width, b.height);
    std::fflush(stdout);
    return 0;
}

int option(uint32_t position) {
    HWND list = panelWindow("list");
    HWND window = list ? GetDlgItem(list, kFirstOption + static_cast<int>(position)) : nullptr;
    Template* entry = Museum::instance()->at(position);
    if (!window || !entry) return missing("the option");
    // A little right of the radio mark, on the title.
    const Box b = onScreen(window);
    std::printf("%d %d %u %d %d %d %d\n", b.x + 30, b.y + b.height / 2, entry->catalogNumber(), b.x, b.y, b.width,
                b.height);
    std::fflush(stdout);
    return 0;
}

// The shown card: a caption-less topmost window owned by the dialog.
HWND findCard() {
    HWND dialog = findDialog(kCaption);
    if (!dialog) return nullptr;
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr) {
        if (w == dialog || GetWindow(w, GW_OWNER) != dialog || !IsWindowVisible(w)) continue;
        const LONG style = GetWindowLongA(w, GWL_STYLE);
        if ((style & WS_CAPTION) == 0 && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) return w;
    }
    return nullptr;
}

// What `find` gives within a few seconds: the module may be compiling a
// painting on a busy machine.
template <typename Find>
HWND waitFor(Find find) {
    for (int tries = 0; tries < 50; ++tries) {
        if (HWND found = find()) return found;
        Sleep(100);
    }
    return nullptr;
}

int card(HINSTANCE module, const char* side, const char* height) {
    HWND found = waitFor(findCard);
    if (!found) return missing("the hover card");
    POINT cursor;
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    const int id = under ? GetDlgCtrlID(under) : 0;
    if ((id & 0xF000) != kFirstOption) return missing("an option under the pointer");
    Template* entry = Museum::instance()->at(static_cast<uint32_t>(id - kFirstOption));
    if (!entry) return missing("the entry");
    const bool playlist = dynamic_cast<MultiTemplate*>(entry) != nullptr;
    HWND picture = GetDlgItem(found, IDC_PREVIEW_PICTURE);
    const bool pictureShown = picture && IsWindowVisible(picture);
    std::printf("card for %u \"%s\"%s\n", entry->catalogNumber(), entry->title(), playlist ? " (a playlist)" : "");
    expectTrue(playlist ? "a playlist shows no picture" : "a painting shows its picture", pictureShown != playlist);

    // The texts measured as the card measures them, with the font of its dialog.
    OwnDialogs own(module);
    HDC dc = GetDC(own.preview);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(own.preview, WM_GETFONT, 0, 0)));
    const char* texts[PreviewLayout::kTexts] = {entry->title(), entry->derivation(), entry->notes()};
    PreviewLayout::Measure measures[PreviewLayout::kTexts];
    for (int i = 0; i < PreviewLayout::kTexts; ++i) {
        if (!texts[i] || !texts[i][0]) continue;
        const Box b = PreviewLayout::measureBox(pictureShown, 0, screenScale());
        RECT r = {b.x, b.y, b.right(), b.bottom()};
        DrawTextA(dc, texts[i], -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        measures[i] = PreviewLayout::Measure{true, r.right - r.left, r.bottom - r.top};
    }
    SelectObject(dc, old);
    ReleaseDC(own.preview, dc);
    const PreviewLayout laid = PreviewLayout::of(pictureShown, measures, screenScale());
    const Box expected = PreviewLayout::place(cursor.x, cursor.y, laid.card, fullScreen(), screenScale());
    std::printf("pointer at %ld,%ld; full screen %dx%d\n", cursor.x, cursor.y, fullScreen().width,
                fullScreen().height);
    expectBox("card", onScreen(found), expected);
    if (side) {
        const bool left = std::strcmp(side, "left") == 0;
        expectTrue(left ? "it opens to the left of the pointer" : "it opens to the right of the pointer",
                   (onScreen(found).right() <= cursor.x) == left);
    }
    if (height) {
        const bool above = std::strcmp(height, "above") == 0;
        expectTrue(above ? "it opens above the pointer" : "it opens below the pointer",
                   (onScreen(found).bottom() < cursor.y) == above);
    }
    if (pictureShown) {
        expectBox("thumbnail", inParent(picture), laid.picture);
        const Box b = onScreen(picture);
        std::printf("picture %d %d %d %d\n", b.x, b.y, b.width, b.height);
    }
    return finish();
}

int popup(HINSTANCE module, const char* caption) {
    HWND box = waitFor([caption] { return findDialog(caption); });
    if (!box) return missing(caption);
    HWND textItem = GetDlgItem(box, IDC_POPUP_TEXT);
    char text[300] = {};
    GetWindowTextA(textItem, text, sizeof(text));
    std::printf("%s: \"%s\"\n", caption, text);

    // The text item of 140 x 24 dialog units, taller where the text needs it.
    OwnDialogs own(module);
    const Extent item = client(GetDlgItem(own.information, IDC_POPUP_TEXT));
    HDC dc = GetDC(own.information);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(own.information, WM_GETFONT, 0, 0)));
    RECT need = {0, 0, item.width, 0};
    DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(own.information, dc);
    const Extent textSize{item.width, need.bottom > item.height ? need.bottom : item.height};
    std::printf("text item %dx%d, the text needs %ld\n", item.width, item.height, need.bottom);

    Image figure(module, IDB_NOTICE, DialogLook::kKeyColour, imageDpi(screenScale()));
    const bool question = GetDlgItem(box, IDCANCEL) != nullptr;
    const Extent icon = IsWindowVisible(GetDlgItem(box, IDC_POPUP_ICON)) ? Extent{figure.width(), figure.height()}
                                                                           : Extent{};
    const PopupLayout laid = question ? PopupLayout::question(textSize, icon, buttonOf(module, IDB_YES),
                                                              buttonOf(module, IDB_NO), screenScale())
                                      : PopupLayout::information(textSize, icon, buttonOf(module, IDB_OK), screenScale());
    const Extent area = client(box);
    expectBox("client", Box{0, 0, area.width, area.height}, Box{0, 0, laid.client.width, laid.client.height});
    expectBox("text", inParent(textItem), laid.text);
    expectBox(question ? "Yes" : "Ok", inParent(GetDlgItem(box, IDOK)), laid.first);
    if (question) expectBox("No", inParent(GetDlgItem(box, IDCANCEL)), laid.second);
    expectTrue("the whole text fits its item", client(textItem).height >= need.bottom);
    return finish();
}

// The pointer to (x, y) of the screen, as a mouse would move it.
void movePointer(int x, int y) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>((y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

// The card opens once the pointer has rested for MuseumPanel::kHoverDelay:
// a pointer that moves more often keeps it closed. The clock starts at each
// move, here, where the dialog's own timer starts, so that a busy machine
// (which may stall this program between two moves) makes no false alarm: a
// card seen after a longer stall counts for nothing, and the glide is tried
// again.
int glide(int x, int y) {
    constexpr int kSteps = 5, kStepPixels = 4, kStepMs = 30;
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool stalled = false;
        movePointer(x - kSteps * kStepPixels, y);
        LARGE_INTEGER frequency, moved, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&moved);
        for (int step = 1; step <= kSteps && !stalled; ++step) {
            Sleep(kStepMs);
            QueryPerformanceCounter(&now);
            const double restMs = 1000.0 * static_cast<double>(now.QuadPart - moved.QuadPart) /
                                  static_cast<double>(frequency.QuadPart);
            if (findCard()) {
                if (restMs < MuseumPanel::kHoverDelay) {
                    std::printf("the card opened %.0f ms after the pointer moved\n", restMs);
                    return 1;
                }
                stalled = true;
            } else if (restMs >= MuseumPanel::kHoverDelay) {
                stalled = true;
            }
            movePointer(x - (kSteps - step) * kStepPixels, y);
            QueryPerformanceCounter(&moved);
        }
        if (!stalled) return 0;
        std::printf("the pointer rested longer than the card's rest on a busy machine: again\n");
        movePointer(2, 2);
        Sleep(300);
    }
    std::printf("the machine was too busy to move the pointer without rests\n");
    return 1;
}

int move(int x, int y) {
    HWND dialog = findDialog(kCaption);
    if (!dialog) return missing("the configuration dialog");
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// A root for a box of its own, outside any configuration dialog.
class LoneRoot : public RootPanel {
public:
    explicit LoneRoot(HINSTANCE module) : module_(module) {}
    void layout() override {}
    HWND window() const override { return nullptr; }
    HINSTANCE moduleHandle() const override { return module_; }

private:
    HINSTANCE module_;
};

int ask(HINSTANCE module) {
    LoneRoot root(module);
    Image figure(module, IDB_NOTICE, DialogLook::kKeyColour);
    const int answer = QuestionBox(root, &figure).ask(IDS_ABOUT_TO_SEND);
    std::printf("answer %d\n", answer);
    std::fflush(stdout);
    return answer;
}

}  // namespace

int main(int argc, char** argv) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    ModuleProductInfo::install(module);
    ModuleScripts::install(module);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "layout") return checkLayout(module);
    if (command == "inside") return checkInsideDialog();
    if (command == "where" && argc > 3) return where(argv[2], std::atoi(argv[3]));
    if (command == "box" && argc > 3) return box(argv[2], std::atoi(argv[3]));
    if (command == "option" && argc > 2) return option(static_cast<uint32_t>(std::atoi(argv[2])));
    if (command == "card") return card(module, argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
    if (command == "nocard") return findCard() ? 1 : 0;
    if (command == "glide" && argc > 3) return glide(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "nopopup" && argc > 2) return findDialog(argv[2]) ? 1 : 0;
    if (command == "popup" && argc > 2) return popup(module, argv[2]);
    if (command == "move" && argc > 3) return move(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "ask") return ask(module);
    std::printf("usage: DialogProbe layout | where PANEL ID | box PANEL ID | option N | card [left|right [above|below]] | nocard | glide X Y | popup CAPTION | nopopup CAPTION | move X Y | ask\n");
    return 2;
}
