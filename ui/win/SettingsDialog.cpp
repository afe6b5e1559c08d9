/*
 * Keeps one of two panels current in the configuration dialog. A switch obtains the target panel
 * before it leaves the old one, so a mode without a panel changes nothing.
 */
#include "ui/win/SettingsDialog.h"

#include "collection/Museum.h"
#include "ui/win/Com.h"
#include "ui/win/EditorPanelFactory.h"
#include "ui/win/MuseumPanel.h"

SettingsDialog::SettingsDialog(HWND dialog) : ConfigureDialog(dialog) {
    museumPanel_ = std::make_unique<MuseumPanel>(*this);
    current_ = museumPanel_.get();
}

SettingsDialog::~SettingsDialog() {
    // From here on currentPanel() answers null, not a panel that is being destroyed.
    current_ = nullptr;
    museumPanel_.reset();
    editorPanel_.reset();
    Museum::release();
    releaseCom();
}

SettingsDialog::Mode SettingsDialog::mode() const {
    // The null test matters: with no current panel and no editor panel, the comparison alone would
    // match and answer Editor.
    return current_ && current_ == editorPanel_.get() ? Mode::Editor : Mode::Museum;
}

PropertiesPanel* SettingsDialog::panelFor(Mode mode) {
    if (mode == Mode::Museum) {
        if (!museumPanel_) museumPanel_ = std::make_unique<MuseumPanel>(*this);
        return museumPanel_.get();
    }
    if (!editorPanel_) editorPanel_.reset(createEditorPanel(*this));
    return editorPanel_.get();
}

void SettingsDialog::switchPanel(Mode mode) {
    PropertiesPanel* next = panelFor(mode);
    if (!next || next == current_) return;
    if (current_) {
        current_->leave();
        current_->show(false);
    }
    current_ = next;
    current_->show(true);
    layout();
}

ConfigureDialog* createSettingsDialog(HWND dialog) { return new SettingsDialog(dialog); }
