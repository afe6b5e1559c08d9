#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "collection/ScriptResource.h"
#include "exhibition/win/Image.h"
#include "ui/EditorLayout.h"
#include "ui/win/BrowserBox.h"
#include "ui/win/Button.h"
#include "ui/win/EditorControlPanel.h"
#include "ui/win/LivePreview.h"
#include "ui/win/PropertiesPanel.h"
#include "ui/win/ScriptPanel.h"

class SettingsDialog;

// The page of editor mode (dialog 9733): the user's painting script, a live
// preview that paints it as it is written, the playback buttons under the
// preview and Expand, Help, Expose and Lose under the script.
//
// The script is the user's painting file (`Museum::userScriptPath`, or where
// an older installation kept it), or the sample when there is none. Save
// writes it back in one step, the museum is read again so that the painting
// joins the list, and "TemplateId" becomes the saved painting when it compiles.
class EditorPanel : public PropertiesPanel {
public:
    static constexpr UINT_PTR kPlayTimer = 7;
    static constexpr UINT kPlayPeriod = 20;  // ms
    static constexpr int kButtons = 9;       // items 258 to 266
    static constexpr int kUploadWidth = 300, kUploadHeight = 200;

    explicit EditorPanel(SettingsDialog& owner);
    ~EditorPanel() override;

    void layout() override;
    Panel* controlPanel() override { return strip_.get(); }
    bool hasSettings() const override { return true; }
    // Saves the script, writes the strip's switches, then "TemplateId" when
    // the saved script compiles to a painting of the museum.
    bool apply() override;
    // Stops playback; a modified script asks whether to save it.
    void leave() override;

    ScriptPanel& script() { return *script_; }
    LivePreview& preview() { return *preview_; }
    bool expanded() const { return expanded_; }

protected:
    INT_PTR message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void loadScript();
    // True when the text is saved (or was not modified); false leaves it modified.
    bool saveScript();
    void play();
    void stop();
    void command(int id, int notification);
    void openHelp();
    void lose();
    void expose();
    int inform(int stringId, const Image& image);
    int ask(int stringId, const Image& image);
    Button* button(int itemId);

    SettingsDialog& owner_;
    ScriptResource sampleText_;
    Image noticeImage_;
    Image warningImage_;
    bool expanded_ = false;
    // A file of the user's was there but could not be read: the first save
    // asks before it replaces it.
    bool unreadFile_ = false;
    std::unique_ptr<EditorControlPanel> strip_;
    std::unique_ptr<ScriptPanel> script_;
    std::unique_ptr<Button> buttons_[kButtons];
    std::unique_ptr<BrowserBox> helpBox_;
    std::unique_ptr<BrowserBox> uploadBox_;
    std::unique_ptr<LivePreview> preview_;
};
