#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "exhibition/win/Image.h"
#include "ui/win/MuseumControlPanel.h"
#include "ui/win/PreviewPanel.h"
#include "ui/win/PropertiesPanel.h"

class SettingsDialog;

// The page of museum mode (dialog 9728): every entry of the museum as a
// radio option in a grid under a welcome header, the entry of "TemplateId"
// checked. A card with a moving thumbnail opens beside the pointer when it
// rests on an option.
//
// The options know their entries by catalog number, never by pointer: the
// museum may be released and rebuilt while the page is hidden, and the page
// rebuilds its options at every layout and forgets them when hidden.
class MuseumPanel : public PropertiesPanel {
public:
    // Control ids of the options: kFirstOption + the entry's position.
    static constexpr int kFirstOption = 0x7000;
    static constexpr uint32_t kMostOptions = 0x1000;
    static constexpr UINT_PTR kHoverTimer = 7000;
    static constexpr UINT kHoverDelay = 100;  // ms
    static constexpr const char* kOptionClass = "MUSEUM_OPTION";

    explicit MuseumPanel(SettingsDialog& owner);
    ~MuseumPanel() override;

    void layout() override;
    void show(bool visible) override;
    Panel* controlPanel() override { return strip_.get(); }
    bool hasSettings() const override { return true; }
    // Writes "TemplateId", then the strip's switches.
    bool apply() override;

    uint32_t selectedId() const { return selectedId_; }
    PreviewPanel& preview() { return *preview_; }
    // Every pointer movement over an option: the card follows the pointer
    // and opens once the pointer has rested for kHoverDelay.
    void hoverStart();

    // Whether a control id is an option's.
    static bool isOption(int id) { return (id & 0xF000) == kFirstOption; }

protected:
    INT_PTR message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Option {
        HWND window;
        uint32_t catalogNumber;
        bool playlist;
        bool enabled;
    };

    void destroyOptions();
    const Option* optionOf(HWND window) const;
    void hoverTick();
    void drawDisabled(const DRAWITEMSTRUCT& item);
    INT_PTR optionColour(HDC dc, HWND control);

    uint32_t selectedId_;
    std::vector<Option> options_;
    std::unique_ptr<MuseumControlPanel> strip_;
    std::unique_ptr<PreviewPanel> preview_;
    std::unique_ptr<Image> marker_;
    char headerFormat_[301] = {};
};
