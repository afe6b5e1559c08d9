/*
 * Shows and hides a page together with its optional control strip, and either makes the default
 * page's window or leaves that to the derived class.
 */
#include "ui/win/PropertiesPanel.h"

#include "resources/resource.h"
#include "ui/win/ConfigureDialog.h"

PropertiesPanel::PropertiesPanel(ConfigureDialog& owner) : TransparentPanel(owner), dialog_(owner) {
    createWindow(IDD_DEFAULT_PAGE);
}

PropertiesPanel::PropertiesPanel(ConfigureDialog& owner, OwnWindow) : TransparentPanel(owner), dialog_(owner) {}

void PropertiesPanel::show(bool visible) {
    TransparentPanel::show(visible);
    if (Panel* strip = controlPanel()) strip->show(visible);
}
