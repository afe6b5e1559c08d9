/*
 * Builds one button per museum entry, remembers which is chosen and opens a preview card for the
 * entry under a resting pointer. layout() creates the buttons and fills options_, which the
 * colour, click and hover code looks up by window handle. Pointer movement goes from optionProc to
 * hoverStart, which arms a timer, and hoverTick then decides whether the card opens, stays or
 * closes. A click changes selectedId_ in memory, and apply() stores it. Hiding the page destroys
 * the buttons, so layout() has to run again before they can be seen.
 */
#include "ui/win/MuseumPanel.h"

#include <cstring>

#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "resources/resource.h"
#include "script/Template.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "ui/MuseumGrid.h"
#include "ui/win/DialogLook.h"
#include "ui/win/KeyboardFocus.h"
#include "ui/win/ScreenDpi.h"
#include "ui/win/SettingsDialog.h"

namespace {

constexpr COLORREF kPlaylistColour = RGB(255, 150, 20);
constexpr COLORREF kDisabledColour = RGB(190, 190, 0);
constexpr int kMarkerGap = 6;

// The system button's own procedure, shared by every option window. Null also means that the
// option class is not registered.
WNDPROC buttonProc = nullptr;

LRESULT CALLBACK optionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) {
        auto* list = dynamic_cast<MuseumPanel*>(TransparentPanel::fromWindow(GetParent(window)));
        if (list) list->hoverStart();
    }
    const LRESULT answer = CallWindowProcA(buttonProc, window, message, wParam, lParam);
    // This comes after the system's procedure because the button draws its new state during that
    // call and would otherwise paint over the result.
    if (KeyboardFocus::repaintsOnWall(message)) KeyboardFocus::repaintOnWall(window);
    return answer;
}

// "MUSEUM_OPTION": the system's button with the hover start in front.
void registerOptionClass(HINSTANCE module) {
    if (buttonProc) return;
    WNDCLASSA button = {};
    if (!GetClassInfoA(module, "BUTTON", &button)) return;
    buttonProc = button.lpfnWndProc;
    button.lpfnWndProc = optionProc;
    button.hInstance = module;
    // The copied class data can carry the system's global flag; without it the new class belongs
    // to this module alone.
    button.style &= ~CS_GLOBALCLASS;
    button.lpszClassName = MuseumPanel::kOptionClass;
    // Going back to null lets the next panel try the registration again.
    if (!RegisterClassA(&button)) buttonProc = nullptr;
}

// The header's text: the format with the edition in place of its "%s",
// the rest copied as it is, cut to the buffer.
void fillHeader(char* out, size_t size, const char* format, const char* edition) {
    // Copying by hand means that no other percent sign in either text is interpreted. One byte is
    // kept for the final zero: with size 8, "Hi %s!" and "Museum" give "Hi Muse". The size must be
    // at least 1.
    const char* mark = std::strstr(format, "%s");
    size_t used = 0;
    auto put = [&](const char* text, size_t length) {
        while (length-- && used + 1 < size) out[used++] = *text++;
    };
    if (!mark) {
        put(format, std::strlen(format));
    } else {
        put(format, static_cast<size_t>(mark - format));
        put(edition, std::strlen(edition));
        put(mark + 2, std::strlen(mark + 2));
    }
    out[used] = '\0';
}

}  // namespace

MuseumPanel::MuseumPanel(SettingsDialog& owner)
    : PropertiesPanel(owner, OwnWindow{}),
      selectedId_(static_cast<uint32_t>(SettingsStore::readInt("TemplateId", 0))) {
    createWindow(IDD_MUSEUM_PANEL);
    // Read before the first layout, which overwrites the header with the finished text and so
    // removes the "%s".
    GetDlgItemTextA(window_, IDC_MUSEUM_HEADER, headerFormat_, sizeof(headerFormat_));
    strip_ = std::make_unique<MuseumControlPanel>(owner);
    preview_ = std::make_unique<PreviewPanel>(owner);
    marker_ = std::make_unique<Image>(owner.moduleHandle(), IDB_MARKER, RGB(255, 255, 255),
                                      imageDpi(owner.displayScale()));
    registerOptionClass(owner.moduleHandle());
}

MuseumPanel::~MuseumPanel() {
    // The timer goes first, since its tick uses the preview and the options destroyed below.
    if (window_) KillTimer(window_, kHoverTimer);
    preview_.reset();
    destroyOptions();
    detach();
    strip_.reset();
}

void MuseumPanel::destroyOptions() {
    for (const Option& option : options_) DestroyWindow(option.window);
    options_.clear();
}

// Null for the header, and for an option still being created, as it joins the list last. The
// pointer is good only until options_ changes.
const MuseumPanel::Option* MuseumPanel::optionOf(HWND window) const {
    for (const Option& option : options_)
        if (option.window == window) return &option;
    return nullptr;
}

void MuseumPanel::layout() {
    ShowWindow(window_, SW_HIDE);
    KillTimer(window_, kHoverTimer);
    preview_->show(false);
    destroyOptions();

    HWND header = GetDlgItem(window_, IDC_MUSEUM_HEADER);
    RECT headerRect = {0, 0, 0, 0};
    GetClientRect(header, &headerRect);
    const int headerHeight = headerRect.bottom;
    const int rowHeight = dialogUnitsToPixels(10, true);
    const int columnWidth = dialogUnitsToPixels(88, false);

    Museum* museum = Museum::instance();
    uint32_t count = museum ? museum->count() : 0;
    // The cap keeps the ids in the range isOption accepts: the last is 0x7000 + 0xFFF = 0x7FFF,
    // while 0x8000 would fail its mask.
    if (count > kMostOptions) count = kMostOptions;
    const MuseumGrid grid(count, rowHeight, columnWidth, headerHeight, scale());
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
    HINSTANCE module = moduleHandle();
    for (uint32_t i = 0; i < count; ++i) {
        Template* entry = museum->at(i);
        // The position still counts, so a skipped entry leaves its grid cell and its id unused.
        if (!entry) continue;
        const bool enabled = entry->isEnabled();
        // WS_GROUP on the first option puts those after it in the same group, where checking one
        // radio button clears the others.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        // The two button kinds exclude each other: a disabled entry has no check state and is
        // painted by drawDisabled.
        style |= enabled ? BS_AUTORADIOBUTTON : (WS_DISABLED | BS_OWNERDRAW);
        const Box box = grid.option(i);
        HWND option = CreateWindowExA(WS_EX_TRANSPARENT, kOptionClass, entry->title(), style, box.x, box.y,
                                      box.width, box.height, window_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstOption + i)), module,
                                      nullptr);
        if (!option) continue;
        SetWindowLongPtrA(option, GWLP_USERDATA, static_cast<LONG_PTR>(entry->catalogNumber()));
        SendMessageA(option, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // When no entry matches, nothing is checked and selectedId_ keeps its number, which
        // apply() then writes back.
        if (entry->catalogNumber() == selectedId_) SendMessageA(option, BM_SETCHECK, BST_CHECKED, 0);
        options_.push_back(Option{option, entry->catalogNumber(), dynamic_cast<MultiTemplate*>(entry) != nullptr,
                                  enabled});
    }

    const Extent panel = grid.panel();
    MoveWindow(window_, 0, 0, panel.width, panel.height, FALSE);
    MoveWindow(header, 0, 0, panel.width, headerHeight, FALSE);
    char text[sizeof(headerFormat_) + sizeof(ProductInfo::ProductEdition)];
    fillHeader(text, sizeof(text), headerFormat_, ProductInfo::instance().ProductEdition);
    SetWindowTextA(header, text);
    ShowWindow(window_, SW_SHOW);
}

void MuseumPanel::show(bool visible) {
    if (!visible) {
        // A hidden page keeps nothing of the museum, which may go meanwhile.
        KillTimer(window_, kHoverTimer);
        preview_->show(false);
        destroyOptions();
    }
    PropertiesPanel::show(visible);
}

bool MuseumPanel::apply() {
    // The number survives the signed store: 0x80000001 is written as -2147483647, and the
    // constructor's cast restores it.
    SettingsStore::writeInt("TemplateId", static_cast<int32_t>(selectedId_));
    strip_->apply();
    return true;
}

void MuseumPanel::hoverStart() {
    preview_->moveNearCursor();
    // Setting a running timer again restarts its delay, so the first tick waits until the pointer
    // rests. Ticks then repeat, which is how hoverTick notices that the pointer has left.
    SetTimer(window_, kHoverTimer, kHoverDelay, nullptr);
}

void MuseumPanel::hoverTick() {
    POINT cursor;
    HWND child = nullptr;
    if (GetCursorPos(&cursor)) {
        ScreenToClient(window_, &cursor);
        child = ChildWindowFromPointEx(window_, cursor, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
    }
    // The page itself is returned for its bare background, and null for a point outside it or a
    // failed cursor query; all of these close the card and end the timer.
    const Option* option = (child && child != window_) ? optionOf(child) : nullptr;
    if (!option || !option->enabled) {
        KillTimer(window_, kHoverTimer);
        preview_->show(false);
        return;
    }
    if (preview_->isVisible() && preview_->hasTemplate() && preview_->catalogNumber() == option->catalogNumber)
        return;
    Museum* museum = Museum::instance();
    // Looked up anew by number, since the museum may have been rebuilt. On failure the timer keeps
    // running, so the next tick tries again.
    Template* entry = museum ? museum->find(option->catalogNumber) : nullptr;
    if (!entry) {
        preview_->show(false);
        return;
    }
    preview_->setTemplate(entry);
    // The card has the entry's size only now: place it again, so that it
    // opens to the left of or above the pointer where it would not fit.
    preview_->moveNearCursor();
    preview_->show(true);
}

void MuseumPanel::drawDisabled(const DRAWITEMSTRUCT& item) {
    DialogLook::eraseFromParent(item.hwndItem, window_, item.hDC);
    const DisplayScale s = scale();
    // Centres the marker with a small upward shift: a 20 pixel item, a 12 pixel marker and a
    // scaled 2 of 2 give (20 - 12 - 2) / 2 = 3.
    const int y = (item.rcItem.bottom - item.rcItem.top - marker_->height() - s.of(2)) / 2;
    marker_->draw(item.hDC, s.of(1), y);
    // A title longer than 63 characters is cut here.
    char title[64] = {};
    GetWindowTextA(item.hwndItem, title, sizeof(title));
    HGDIOBJ old = SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageA(window_, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, kDisabledColour);
    TextOutA(item.hDC, marker_->width() + s.of(kMarkerGap), y, title, static_cast<int>(std::strlen(title)));
    SelectObject(item.hDC, old);
}

INT_PTR MuseumPanel::optionColour(HDC dc, HWND control) {
    // The header is not in the list, so it falls back to the ordinary text colour.
    const Option* option = optionOf(control);
    return DialogLook::transparent(dc, option && option->playlist ? kPlaylistColour : DialogLook::kTextColour);
}

INT_PTR MuseumPanel::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (isOption(static_cast<int>(item.CtlID))) drawDisabled(item);
        return TRUE;
    }
    case WM_COMMAND:
        if (isOption(LOWORD(wParam))) {
            HWND control = reinterpret_cast<HWND>(lParam);
            const Option* option = optionOf(control);
            // An automatic radio button sets its check before it notifies the page, so the state
            // read here is already the new one.
            if (option && SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
                selectedId_ = option->catalogNumber;
        }
        return TRUE;
    case WM_TIMER:
        if (wParam == kHoverTimer) hoverTick();
        return TRUE;
    }
    if (DialogLook::isControlColour(message))
        return optionColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    return PropertiesPanel::message(message, wParam, lParam);
}
