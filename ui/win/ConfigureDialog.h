#pragma once
#include <windows.h>

#include <memory>

#include "exhibition/win/Image.h"
#include "ui/ConfigureLayout.h"
#include "ui/win/Button.h"
#include "ui/win/PropertiesPanel.h"
#include "ui/win/RootPanel.h"

// The configuration dialog (resource 2003): its picture background, the
// logo, Save and Close, and the page on show with its control strip.
class ConfigureDialog : public RootPanel {
public:
    explicit ConfigureDialog(HWND dialog);
    ~ConfigureDialog() override;

    // Lays out the current page, its strip and the dialog around them; run
    // at start and whenever the page changes. Centres the dialog only the
    // first time.
    void layout() override;
    HWND window() const override { return dialog_; }
    HINSTANCE moduleHandle() const override { return module_; }
    DisplayScale displayScale() const override { return scale_; }

    // The page on show: here the default page.
    virtual PropertiesPanel* currentPanel() { return defaultPage_.get(); }
    virtual void centre();
    // After a later layout: where it is, unless it grew past the screen's edge.
    void keepOnScreen();
    virtual void eraseBackground(HDC dc);
    virtual void drawItem(int id, const DRAWITEMSTRUCT& item);
    // A WM_COMMAND of the dialog; Enter (1) and Save apply the page and
    // leave, Close and Escape (2) only leave.
    virtual INT_PTR command(int id, int notification);

    // A message of the dialog window after WM_INITDIALOG, as a dialog
    // procedure answers it: erase, draw-item, command, cursor and control
    // colours; 0 for the rest.
    INT_PTR route(UINT message, WPARAM wParam, LPARAM lParam);
    // Opens the maker's web address with the system's default handler.
    virtual void openAddress(const char* address);
    // Whether the pointer over `window` shows the hand: the logo does.
    bool setCursor(HWND window);
    // The last layout's numbers.
    const ConfigureLayout& lastLayout() const { return layout_; }

protected:
    HWND dialog_;
    HINSTANCE module_;
    DisplayScale scale_;

private:
    std::unique_ptr<PropertiesPanel> defaultPage_;
    Image header_;
    Image headerSide_;
    Image background_;
    Image logo_;
    Button save_;
    Button close_;
    HCURSOR hand_;
    HICON smallIcon_;
    HICON largeIcon_;
    bool laidOut_ = false;
    ConfigureLayout layout_;
};

// The application's dialog object for the configuration dialog window; the
// framework keeps it from WM_INITDIALOG to WM_DESTROY.
ConfigureDialog* createSettingsDialog(HWND dialog);
