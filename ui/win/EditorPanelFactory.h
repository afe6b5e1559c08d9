#pragma once

class PropertiesPanel;
class SettingsDialog;

// Makes the page of the dialog's editor mode, owned by `owner` from then
// on; null when this build has no editor, and "Create" then does nothing.
PropertiesPanel* createEditorPanel(SettingsDialog& owner);
