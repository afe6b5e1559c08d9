#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "exhibition/win/Image.h"
#include "ui/PreviewLayout.h"
#include "ui/win/Panel.h"

class DIBSectionBuffer;
class Pattern;
class Template;

// The hover card of the painting list (dialog 9732): a 150 x 150 thumbnail
// of the painting, animated through the screen saver's own pattern calls,
// and its title, derivation and notes on a yellow card beside it.
//
// It holds its template only while it is shown: hiding it forgets the
// template and its pattern, so that the museum may be released meanwhile.
class PreviewPanel : public Panel {
public:
    explicit PreviewPanel(Panel& owner);
    ~PreviewPanel() override;

    void layout() override;
    HWND window() const override { return window_; }
    Panel* owner() const override { return &owner_; }
    // On: the 10 ms animation timer and the window without activation.
    // Off: both stop, and the template is forgotten.
    void show(bool visible) override;

    // The entry to show, or null; a playlist or an entry without a pattern
    // shows its texts only.
    void setTemplate(Template* entry);
    // Puts the card beside the pointer, to its left or above it near the
    // right or bottom edge of the screen.
    void moveNearCursor();

    bool hasTemplate() const { return template_ != nullptr; }
    // The catalog number of the entry on show; meaningful with a template.
    uint32_t catalogNumber() const { return catalogNumber_; }
    bool hasPicture() const { return pattern_ != nullptr; }
    // Frames painted since the pattern was made or last restarted.
    uint32_t framesPainted() const { return frames_; }
    DIBSectionBuffer* thumbnail() const { return thumbnail_.get(); }

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void eraseBackground(HDC dc);
    void tick();
    void presentThumbnail(HDC dc);

    Panel& owner_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    Template* template_ = nullptr;
    uint32_t catalogNumber_ = 0;
    const char* texts_[PreviewLayout::kTexts] = {};
    PreviewLayout laid_;
    std::unique_ptr<DIBSectionBuffer> thumbnail_;
    std::unique_ptr<Pattern> pattern_;
    std::unique_ptr<Image> background_;
    uint32_t frames_ = 0;
};
