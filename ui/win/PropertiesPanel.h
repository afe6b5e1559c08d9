#pragma once
#include "ui/win/TransparentPanel.h"

class ConfigureDialog;

// A page of the configuration dialog. This one, the default page, says that
// there is nothing to configure; the application's pages derive from it.
class PropertiesPanel : public TransparentPanel {
public:
    // The default page: dialog 5120, created hidden.
    explicit PropertiesPanel(ConfigureDialog& owner);

    void layout() override {}
    // Shows or hides the page's window, then its control strip.
    void show(bool visible) override;

    // The control strip that belongs to the page; none by default.
    virtual Panel* controlPanel() { return nullptr; }
    // Whether the dialog's Save button applies this page.
    virtual bool hasSettings() const { return false; }
    // Writes the page's settings; false when the user chose to stay on the
    // page (a question declined), and the dialog stays open.
    virtual bool apply() { return true; }
    // The page stops being the current one (the dialog ends or the mode changes).
    virtual void leave() {}

protected:
    // A page that makes its own window with `createWindow` in its constructor.
    struct OwnWindow {};
    PropertiesPanel(ConfigureDialog& owner, OwnWindow);

    ConfigureDialog& dialog() const { return dialog_; }

private:
    ConfigureDialog& dialog_;
};
