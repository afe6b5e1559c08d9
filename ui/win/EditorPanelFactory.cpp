/*
 * Lets callers create the editor page without including its class.
 */
#include "ui/win/EditorPanelFactory.h"

#include "ui/win/EditorPanel.h"

PropertiesPanel* createEditorPanel(SettingsDialog& owner) { return new EditorPanel(owner); }
