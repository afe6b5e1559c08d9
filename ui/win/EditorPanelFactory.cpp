#include "ui/win/EditorPanelFactory.h"

// No editor in this build yet: the editor mode has no page.
PropertiesPanel* createEditorPanel(SettingsDialog&) { return nullptr; }
