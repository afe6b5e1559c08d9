/*
 * Runs a mode's control strip: two lamp switches, an About button and an optional mode button. The
 * switches start from the stored settings and keep their state in memory until `apply` writes it
 * back. Drawing and commands arrive through `message` and are sent on by item id; switching
 * DirectX on also tests whether it is available. `layout` needs the dialog to have its final width
 * already.
 */
#include "ui/win/ControlPanel.h"

#include "buffers/win/DirectDrawLoader.h"
#include "resources/resource.h"
#include "settings/SettingsStore.h"
#include "ui/StripLayout.h"
#include "ui/win/DialogLook.h"
#include "ui/win/InformationBox.h"
#include "ui/win/ModulePage.h"
#include "ui/win/ScreenDpi.h"
#include "ui/win/SettingsDialog.h"

namespace {

// The notice about DirectX is shown once per process.
bool directXNoticeShown = false;

Extent extentOf(const Button& button) { return Extent{button.width(), button.height()}; }

}  // namespace

// `createWindow` comes before the buttons, as they look up their items in `window_`. Both switches
// refer to the same two lamps, which are declared before them and so outlive them.
ControlPanel::ControlPanel(SettingsDialog& owner)
    : TransparentPanel(owner),
      dialog_(owner),
      noticeImage_(owner.moduleHandle(), IDB_NOTICE, DialogLook::kKeyColour, imageDpi(owner.displayScale())),
      lampOn_(owner.moduleHandle(), IDB_LAMP_ON, DialogLook::kKeyColour, imageDpi(owner.displayScale())),
      lampOff_(owner.moduleHandle(), IDB_LAMP_OFF, DialogLook::kKeyColour, imageDpi(owner.displayScale())) {
    createWindow(IDD_CONTROL_STRIP);
    HINSTANCE module = owner.moduleHandle();
    const ImageDpi dpi = imageDpi(owner.displayScale());
    about_ = std::make_unique<Button>(window_, IDC_ABOUT, module, IDB_ABOUT, DialogLook::kKeyColour, dpi);
    fullScreen_ = std::make_unique<CheckBox>(window_, IDC_FULL_SCREEN, module, IDB_LABEL_FULL_SCREEN,
                                             DialogLook::kKeyColour, lampOn_, lampOff_, dpi);
    directX_ = std::make_unique<CheckBox>(window_, IDC_DIRECTX, module, IDB_LABEL_DIRECTX, DialogLook::kKeyColour,
                                          lampOn_, lampOff_, dpi);
    // Setting the states directly does not go through `directXToggled`, so a stored 1 brings up no
    // message here.
    fullScreen_->setSwitchedOn(SettingsStore::readInt("FullScreen", 0) != 0);
    directX_->setSwitchedOn(SettingsStore::readInt("DirectX", 0) != 0);
}

ControlPanel::~ControlPanel() {
    detach();
    aboutBox_.reset();
}

// The item must exist in this strip's window. The button keeps its id, by which `drawItem`
// recognises it.
void ControlPanel::setModeButton(int itemId, int bitmapId) {
    modeButton_ = std::make_unique<Button>(window_, itemId, moduleHandle(), bitmapId, DialogLook::kKeyColour,
                                           imageDpi(scale()));
}

void ControlPanel::layout() {
    ShowWindow(window_, SW_HIDE);
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog_.window(), &client);
    // The width is that of the dialog's client area, not the strip's own. Without a mode button an
    // empty extent takes its place.
    const StripLayout strip =
        StripLayout::of(client.right, extentOf(*about_), modeButton_ ? extentOf(*modeButton_) : Extent{},
                        extentOf(*fullScreen_), extentOf(*directX_), scale());
    fullScreen_->moveTo(strip.fullScreen.x, strip.fullScreen.y);
    directX_->moveTo(strip.directX.x, strip.directX.y);
    about_->moveTo(strip.about.x, strip.about.y);
    ShowWindow(window_, SW_SHOW);
    if (modeButton_) {
        modeButton_->moveTo(strip.mode.x, strip.mode.y);
        modeButton_->show(true);
    }
}

void ControlPanel::apply() {
    SettingsStore::writeInt("FullScreen", fullScreen_->switchedOn() ? 1 : 0);
    SettingsStore::writeInt("DirectX", directX_->switchedOn() ? 1 : 0);
}

bool ControlPanel::drawItem(int id, const DRAWITEMSTRUCT& item) {
    if (id == IDC_ABOUT) about_->draw(item);
    else if (id == IDC_FULL_SCREEN) fullScreen_->draw(item);
    else if (id == IDC_DIRECTX) directX_->draw(item);
    else if (modeButton_ && id == modeButton_->itemId()) modeButton_->draw(item);
    else return false;
    return true;
}

bool ControlPanel::command(int id, int notification) {
    switch (id) {
    case IDC_ABOUT:
        if (notification == BN_CLICKED) openAbout();
        return true;
    case IDC_FULL_SCREEN:
        fullScreen_->toggle(notification);
        return true;
    case IDC_DIRECTX:
        // `toggle` answers 0 only for a single click, so a double click's notification does not
        // test DirectX again, and neither does switching off.
        if (directX_->toggle(notification) == 0 && directX_->switchedOn()) directXToggled();
        return true;
    }
    return false;
}

void ControlPanel::directXToggled() {
    if (!DirectDrawLoader::instance().isAvailable()) {
        // Put back before the message, so the state is already off when the box comes up. This
        // message comes at each failed attempt; only the other notice is limited to once.
        directX_->setSwitchedOn(false);
        InformationBox(dialog_, &noticeImage_).ask(IDS_DIRECTX_UNAVAILABLE);
    } else if (!directXNoticeShown) {
        directXNoticeShown = true;
        InformationBox(dialog_, &noticeImage_).ask(IDS_DIRECTX_NOTICE);
    }
}

// The about page, in the box while it is open; nothing when the module's
// file name is cut off.
void ControlPanel::openAbout() { openModulePage(aboutBox_, moduleHandle(), ModulePage::kAbout); }

INT_PTR ControlPanel::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM:
        drawItem(static_cast<int>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // The answer is TRUE even for an item the strip does not know; the result of `command` is
        // not passed on.
        command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    return TransparentPanel::message(message, wParam, lParam);
}
