#pragma once
#include "ui/win/ControlPanel.h"

// The strip of museum mode: "Create" goes to editor mode.
class MuseumControlPanel : public ControlPanel {
public:
    explicit MuseumControlPanel(SettingsDialog& owner);
    bool command(int id, int notification) override;
};
