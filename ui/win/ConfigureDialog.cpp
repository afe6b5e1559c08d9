/*
 * Runs the configuration dialog's window: it paints the tiled background, arranges the page, its
 * strip and the buttons, and turns commands into apply, leave and close. Messages enter through
 * `route`, which hands them to the painting, command or cursor code. `layout` measures the parts,
 * has `ConfigureLayout` compute the boxes and then moves the windows; `laidOut_` separates the
 * first run, which centres, from later ones. A page's `apply` must succeed before Save or Enter
 * closes the dialog.
 */
#include "ui/win/KeyboardFocus.h"
#include "ui/win/ConfigureDialog.h"

#include <shellapi.h>

#include <algorithm>

#include "resources/resource.h"
#include "settings/ProductInfo.h"
#include "ui/win/DialogLook.h"
#include "ui/win/ScreenDpi.h"
#include "ui/win/UiTrace.h"

namespace {

HINSTANCE moduleOf(HWND dialog) {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    return module ? module : GetModuleHandleA(nullptr);
}

// Loaded without LR_SHARED, so the caller owns the icon and must destroy it.
HICON loadIcon(HINSTANCE module, int size) {
    return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_PRODUCT), IMAGE_ICON, size, size, 0));
}

Extent extentOf(const Image& image) { return Extent{image.width(), image.height()}; }

void place(HWND window, const Box& box, bool repaint) {
    if (window) MoveWindow(window, box.x, box.y, box.width, box.height, repaint ? TRUE : FALSE);
}

}  // namespace

// The dialog window must already exist with its items, since the buttons look theirs up here.
// `module_` and `scale_` are declared ahead of the pictures, which are loaded with them.
ConfigureDialog::ConfigureDialog(HWND dialog)
    : dialog_(dialog),
      module_(moduleOf(dialog)),
      scale_(screenDpi()),
      header_(module_, IDB_HEADER, imageDpi(scale_)),
      headerSide_(module_, IDB_HEADER_SIDE, imageDpi(scale_)),
      background_(module_, IDB_BACKGROUND, imageDpi(scale_)),
      logo_(module_, IDB_LOGO, DialogLook::kKeyColour, imageDpi(scale_)),
      save_(dialog, IDC_SAVE, module_, IDB_SAVE, DialogLook::kKeyColour, imageDpi(scale_)),
      close_(dialog, IDC_CLOSE, module_, IDB_CLOSE, DialogLook::kKeyColour, imageDpi(scale_)),
      hand_(static_cast<HCURSOR>(LoadImageA(module_, MAKEINTRESOURCEA(IDR_CURSOR_HAND), IMAGE_CURSOR, 0, 0, 0))),
      smallIcon_(loadIcon(module_, GetSystemMetrics(SM_CXSMICON))),
      largeIcon_(loadIcon(module_, GetSystemMetrics(SM_CXICON))) {
    if (smallIcon_) SendMessageA(dialog_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    if (largeIcon_) SendMessageA(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
    // The page is given this object as its root, so it is made in the body, once window, module
    // and scale can be asked for.
    defaultPage_ = std::make_unique<PropertiesPanel>(*this);
    uiTrace("dialog at %d dpi", scale_.dpi());
}

ConfigureDialog::~ConfigureDialog() {
    // `defaultPage_` is declared before the pictures and would otherwise be destroyed after them.
    defaultPage_.reset();
    if (hand_) DestroyCursor(hand_);
    if (smallIcon_) DestroyIcon(smallIcon_);
    if (largeIcon_) DestroyIcon(largeIcon_);
}

void ConfigureDialog::layout() {
    PropertiesPanel* page = currentPanel();
    if (!page) return;
    page->layout();
    SetWindowTextA(dialog_, ProductInfo::instance().ProductName);

    // The page has settled its own size by now, and the dialog is built around it. Only
    // differences of these screen coordinates are used; without a window the page counts as 0 x 0.
    RECT pageRect = {0, 0, 0, 0};
    if (page->window()) GetWindowRect(page->window(), &pageRect);
    ConfigureLayout::Parts parts;
    parts.page = Extent{pageRect.right - pageRect.left, pageRect.bottom - pageRect.top};
    parts.header = extentOf(header_);
    parts.logo = extentOf(logo_);
    parts.save = Extent{save_.width(), save_.height()};
    parts.close = Extent{close_.width(), close_.height()};
    layout_ = ConfigureLayout::of(parts, scale_);

    page->moveTo(layout_.page.x, layout_.page.y, layout_.page.width, layout_.page.height, laidOut_);
    page->show(true);
    close_.moveTo(layout_.close.x, layout_.close.y);
    save_.moveTo(layout_.save.x, layout_.save.y);
    save_.show(page->hasSettings());
    place(GetDlgItem(dialog_, IDC_LOGO), layout_.logo, laidOut_);

    // The client becomes W x H; the top-left corner stays.
    RECT frame = {0, 0, layout_.client.width, layout_.client.height};
    // The frame's left and top come out negative, so the outer size is the difference of the
    // edges: with a 3-pixel border and a 22-pixel caption, a 600 x 400 client gives -3..603 by
    // -25..403, which is 606 x 428.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(dialog_, GWL_EXSTYLE)));
    SetWindowPos(dialog_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (laidOut_ ? 0 : SWP_NOREDRAW));

    // The strip is laid out after the dialog has its new size, because `ControlPanel::layout`
    // reads the dialog's client width.
    if (Panel* strip = page->controlPanel()) {
        strip->layout();
        strip->moveTo(layout_.strip.x, layout_.strip.y, layout_.strip.width, layout_.strip.height, laidOut_);
        strip->show(true);
    }
    if (!laidOut_) centre();
    else keepOnScreen();
    laidOut_ = true;
    InvalidateRect(dialog_, nullptr, TRUE);
    SetFocus(close_.control());
}

void ConfigureDialog::centre() {
    RECT r;
    GetWindowRect(dialog_, &r);
    Box placed = ConfigureLayout::place(true, Box{r.left, r.top, r.right - r.left, r.bottom - r.top},
                                        Extent{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)});
    SetWindowPos(dialog_, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ConfigureDialog::keepOnScreen() {
    RECT r;
    GetWindowRect(dialog_, &r);
    const Box current{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // Wine's full-screen height passes the screen's bottom (1042 on a
    // 1024-line screen at 144 dpi, measured), and a dialog grown to the
    // editor there lost its Save and Close under it: the work area bounds it too.
    Extent screen{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    // The work area's right and bottom are coordinates, used as limits beside the screen's size,
    // and the smaller one counts: 1042 against a work area ending at 984 gives 984. If the query
    // fails, the screen size stands alone.
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        screen.width = std::min<int32_t>(screen.width, work.right);
        screen.height = std::min<int32_t>(screen.height, work.bottom);
    }
    const Box placed = ConfigureLayout::place(false, current, screen);
    if (placed.x != current.x || placed.y != current.y)
        SetWindowPos(dialog_, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ConfigureDialog::eraseBackground(HDC dc) {
    RECT client;
    GetClientRect(dialog_, &client);
    const int width = client.right;
    const int height = client.bottom;
    // With an 800-pixel client, a 500-pixel header and 100-pixel sides, the header starts at 150,
    // the left tiles at 50 and -50, and the right ones at 650 and 750. The partly visible tiles
    // fill the edges.
    const int headerX = (width - header_.width()) / 2;
    header_.draw(dc, headerX, 0);
    const int side = headerSide_.width();
    // A width of zero would never move x and the loops would not end.
    if (side > 0) {
        for (int x = headerX - side; x >= -side; x -= side) headerSide_.draw(dc, x, 0);
        for (int x = headerX + header_.width(); x <= width; x += side) headerSide_.draw(dc, x, 0);
    }
    const int tileWidth = background_.width();
    const int tileHeight = background_.height();
    if (tileWidth <= 0 || tileHeight <= 0) return;
    for (int y = header_.height(); y <= height; y += tileHeight)
        for (int x = 0; x <= width; x += tileWidth) background_.draw(dc, x, y);
}

void ConfigureDialog::drawItem(int id, const DRAWITEMSTRUCT& item) {
    switch (id) {
    case IDC_LOGO:
        DialogLook::eraseFromParent(item.hwndItem, dialog_, item.hDC);
        logo_.draw(item.hDC, 0, 0);
        break;
    case IDC_SAVE: save_.draw(item); break;
    case IDC_CLOSE: close_.draw(item); break;
    }
}

// Answers 0 for a handled command and 1 for others. Save runs the Enter case, so both share one
// path. The dialog ends with 1 for Close and with 0 for Save, Enter and Escape.
INT_PTR ConfigureDialog::command(int id, int notification) {
    switch (id) {
    case IDC_LOGO: {
        const char* address = ProductInfo::instance().CompanyURL;
        if (notification == STN_CLICKED && address[0]) openAddress(address);
        return 0;
    }
    case IDC_SAVE:
        if (notification != BN_CLICKED) return 1;
        return command(IDOK, 0);
    case IDOK:
        // Enter with a picture button focused presses that button.
        if (KeyboardFocus::pressFocusedButton(dialog_, IDC_SAVE)) return 0;
        if (PropertiesPanel* page = currentPanel()) {
            // A page that refuses keeps the dialog open; here `leave` follows only a successful
            // apply.
            if (!page->apply()) return 0;
            page->leave();
        }
        EndDialog(dialog_, 0);
        return 0;
    case IDC_CLOSE:
        if (notification != BN_CLICKED) return 1;
        if (PropertiesPanel* page = currentPanel()) page->leave();
        EndDialog(dialog_, 1);
        return 0;
    case IDCANCEL:
        if (PropertiesPanel* page = currentPanel()) page->leave();
        EndDialog(dialog_, 0);
        return 0;
    }
    return 1;
}

INT_PTR ConfigureDialog::route(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        eraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_DRAWITEM:
        drawItem(static_cast<int>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        return command(LOWORD(wParam), HIWORD(wParam));
    case WM_SETCURSOR:
        if (!setCursor(reinterpret_cast<HWND>(wParam))) return FALSE;
        // A dialog procedure's return value only says that the message was handled; the result of
        // WM_SETCURSOR itself goes through DWLP_MSGRESULT.
        SetWindowLongPtrA(dialog_, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // Control-colour messages are an exception: their brush is returned directly.
        return DialogLook::transparent(reinterpret_cast<HDC>(wParam));
    }
    return FALSE;
}

void ConfigureDialog::openAddress(const char* address) {
    ShellExecuteA(dialog_, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

bool ConfigureDialog::setCursor(HWND window) {
    if (!hand_ || window != GetDlgItem(dialog_, IDC_LOGO)) return false;
    SetCursor(hand_);
    return true;
}
