#pragma once
#include <memory>

#include "ui/win/ConfigureDialog.h"

class MuseumPanel;

// The screen saver's configuration dialog: museum mode, where the user
// chooses what is shown, and editor mode, where they write a painting of
// their own. It opens in museum mode.
class SettingsDialog : public ConfigureDialog {
public:
    enum class Mode { Museum, Editor };

    explicit SettingsDialog(HWND dialog);
    // Destroys the museum panel, then the editor panel, then releases the
    // museum and COM.
    ~SettingsDialog() override;

    PropertiesPanel* currentPanel() override { return current_; }
    // The panel of a mode, made on first use and kept until the dialog ends;
    // null when the mode has no panel in this build.
    PropertiesPanel* panelFor(Mode mode);
    // Leaves and hides the current panel, shows the mode's panel and lays
    // the dialog out again.
    void switchPanel(Mode mode);
    Mode mode() const;

private:

    std::unique_ptr<MuseumPanel> museumPanel_;
    std::unique_ptr<PropertiesPanel> editorPanel_;
    PropertiesPanel* current_ = nullptr;
};
