#pragma once
#include "ui/win/ControlPanel.h"

// The strip of editor mode: "Museum" goes back to museum mode.
class EditorControlPanel : public ControlPanel {
public:
    explicit EditorControlPanel(SettingsDialog& owner);
    bool command(int id, int notification) override;
};
