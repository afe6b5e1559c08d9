/*
 * Gives the museum's strip its mode button and turns a click on it into a switch of the dialog to
 * editor mode.
 */
#include "ui/win/MuseumControlPanel.h"

#include "resources/resource.h"
#include "ui/win/SettingsDialog.h"

MuseumControlPanel::MuseumControlPanel(SettingsDialog& owner) : ControlPanel(owner) {
    setModeButton(IDC_CREATE, IDB_CREATE);
}

bool MuseumControlPanel::command(int id, int notification) {
    if (id != IDC_CREATE) return ControlPanel::command(id, notification);
    if (notification == BN_CLICKED) dialog().switchPanel(SettingsDialog::Mode::Editor);
    return true;
}
