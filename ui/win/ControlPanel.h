#pragma once
#include <memory>

#include "exhibition/win/Image.h"
#include "ui/win/Button.h"
#include "ui/win/CheckBox.h"
#include "ui/win/TransparentPanel.h"

class BrowserBox;
class SettingsDialog;

// The control strip of a mode (dialog 9729): About, the mode button and the
// "Full Screen" and "DirectX" switches. Each strip reads the two settings
// when it is made and writes them only when its page is applied.
class ControlPanel : public TransparentPanel {
public:
    explicit ControlPanel(SettingsDialog& owner);
    ~ControlPanel() override;

    void layout() override;
    // Writes "FullScreen" and "DirectX": 1 for a switch that is on, else 0.
    virtual void apply();
    // Draws an item of the strip; false for an item that is not its own.
    virtual bool drawItem(int id, const DRAWITEMSTRUCT& item);
    // A click on an item; false for an item that is not its own.
    virtual bool command(int id, int notification);

    bool fullScreen() const { return fullScreen_->switchedOn(); }
    bool directX() const { return directX_->switchedOn(); }
    // The figure of the strip's message boxes.
    const Image& noticeImage() const { return noticeImage_; }
    SettingsDialog& dialog() const { return dialog_; }

protected:
    // A variant's button that switches to the other mode; shown beside About.
    void setModeButton(int itemId, int bitmapId);
    INT_PTR message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void openAbout();
    void directXToggled();

    SettingsDialog& dialog_;
    Image noticeImage_;
    Image lampOn_;
    Image lampOff_;
    std::unique_ptr<Button> about_;
    std::unique_ptr<CheckBox> fullScreen_;
    std::unique_ptr<CheckBox> directX_;
    std::unique_ptr<Button> modeButton_;
    std::unique_ptr<BrowserBox> aboutBox_;
};
