/*
 * Gives the editor's strip its mode button and turns a click on it into a switch of the dialog to
 * museum mode.
 */
#include "ui/win/EditorControlPanel.h"

#include "resources/resource.h"
#include "ui/win/SettingsDialog.h"

EditorControlPanel::EditorControlPanel(SettingsDialog& owner) : ControlPanel(owner) {
    setModeButton(IDC_MUSEUM, IDB_MUSEUM);
}

bool EditorControlPanel::command(int id, int notification) {
    if (id != IDC_MUSEUM) return ControlPanel::command(id, notification);
    if (notification == BN_CLICKED) dialog().switchPanel(SettingsDialog::Mode::Museum);
    return true;
}
