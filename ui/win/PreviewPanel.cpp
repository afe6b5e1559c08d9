/*
 * Shows a card for one template: a small animated picture and its wrapped texts. `setTemplate`
 * makes the pattern on the thumbnail and calls `layout`, which measures the texts, resizes the
 * window and keeps the boxes that `eraseBackground` paints from. While the card is shown, a timer
 * advances the pattern and copies the thumbnail to the picture item. Hiding the card ends in
 * `setTemplate(nullptr)`, and laying out without a template ends in hiding, so the two paths meet
 * and rely on the visibility test in `show` to stop.
 */
#include "ui/win/PreviewPanel.h"

#include "buffers/win/DIBSectionBuffer.h"
#include "collection/MultiTemplate.h"
#include "engine/Pattern.h"
#include "resources/resource.h"
#include "script/Template.h"
#include "ui/win/ScreenDpi.h"

namespace {

constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT kAnimationPeriod = 10;  // ms
constexpr COLORREF kCardColour = RGB(234, 205, 40);

bool hasText(const char* text) { return text && text[0]; }

RECT rectOf(const Box& b) { return RECT{b.x, b.y, b.right(), b.bottom()}; }

}  // namespace

PreviewPanel::PreviewPanel(Panel& owner) : owner_(owner) {
    HINSTANCE module = owner.moduleHandle();
    background_ = std::make_unique<Image>(module, IDB_PREVIEW_CARD, imageDpi(owner.scale()));
    window_ = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_PREVIEW), owner.window(), dialogProc,
                                 reinterpret_cast<LPARAM>(this));
    // Without a window there is no font and no thumbnail either; the other methods test for this.
    if (!window_) return;
    font_ = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
    HDC dc = GetDC(window_);
    // No text is marked present here; only the picture's box is wanted, to size the thumbnail once
    // for all entries.
    const PreviewLayout::Measure none[PreviewLayout::kTexts] = {};
    // The thumbnail is painted at the screen's scale, not stretched.
    const Box picture = PreviewLayout::of(true, none, owner.scale()).picture;
    thumbnail_ = std::make_unique<DIBSectionBuffer>(dc, Rect{0, 0, picture.width, picture.height});
    ReleaseDC(window_, dc);
}

PreviewPanel::~PreviewPanel() {
    if (window_) {
        KillTimer(window_, kAnimationTimer);
        // Cleared first, so that the messages DestroyWindow sends find no panel and leave the
        // half-destroyed object alone.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    }
    // The pattern was made on the thumbnail, so it goes while the thumbnail still exists.
    pattern_.reset();
    template_ = nullptr;
    if (window_) DestroyWindow(window_);
}

void PreviewPanel::show(bool visible) {
    // Besides saving work, the equality test ends the circle of `show`, `setTemplate` and `layout`
    // when the card is already hidden.
    if (!window_ || isVisible() == visible) return;
    if (visible) {
        SetTimer(window_, kAnimationTimer, kAnimationPeriod, nullptr);
        ShowWindow(window_, SW_SHOWNA);
        return;
    }
    KillTimer(window_, kAnimationTimer);
    ShowWindow(window_, SW_HIDE);
    // Must follow SW_HIDE: `layout` calls `show(false)` again for a null template, and with the
    // window still visible the calls would never end.
    setTemplate(nullptr);
}

void PreviewPanel::setTemplate(Template* entry) {
    // The old pattern goes before a new one is made, as both would use the same thumbnail.
    pattern_.reset();
    template_ = entry;
    catalogNumber_ = entry ? entry->catalogNumber() : 0;
    frames_ = 0;
    if (entry && thumbnail_ && !dynamic_cast<MultiTemplate*>(entry)) pattern_.reset(entry->createPattern(*thumbnail_));
    if (thumbnail_) thumbnail_->clear();
    layout();
}

void PreviewPanel::layout() {
    if (!window_) return;
    if (!template_) {
        show(false);
        return;
    }
    const bool picture = pattern_ != nullptr;
    HWND pictureItem = GetDlgItem(window_, IDC_PREVIEW_PICTURE);
    // Only pointers are kept, and later repaints read them, so the strings must stay valid for as
    // long as the template is set.
    texts_[0] = template_->title();
    texts_[1] = template_->derivation();
    texts_[2] = template_->notes();

    PreviewLayout::Measure measures[PreviewLayout::kTexts];
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_);
    for (int i = 0; i < PreviewLayout::kTexts; ++i) {
        if (!hasText(texts_[i])) continue;
        // The box gives the width at which lines break; DT_CALCRECT draws nothing and only adjusts
        // the rectangle to the text.
        RECT r = rectOf(PreviewLayout::measureBox(picture, 0, scale()));
        DrawTextA(dc, texts_[i], -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        measures[i] = PreviewLayout::Measure{true, r.right - r.left, r.bottom - r.top};
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    laid_ = PreviewLayout::of(picture, measures, scale());

    if (picture) {
        MoveWindow(pictureItem, laid_.picture.x, laid_.picture.y, laid_.picture.width, laid_.picture.height, FALSE);
        ShowWindow(pictureItem, SW_SHOWNA);
    } else {
        ShowWindow(pictureItem, SW_HIDE);
    }
    SetWindowPos(window_, nullptr, 0, 0, laid_.card.width, laid_.card.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The texts are painted while the background is erased, so without TRUE here a new entry's
    // texts would not appear.
    InvalidateRect(window_, nullptr, TRUE);
}

void PreviewPanel::moveNearCursor() {
    if (!window_) return;
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    RECT r;
    GetWindowRect(window_, &r);
    // The screen size used is the client area of a full-screen window on the primary monitor,
    // which leaves out the taskbar.
    const Box placed =
        PreviewLayout::place(cursor.x, cursor.y, Extent{r.right - r.left, r.bottom - r.top},
                             Extent{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)}, scale());
    SetWindowPos(window_, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewPanel::eraseBackground(HDC dc) {
    RECT client;
    GetClientRect(window_, &client);
    const int textLeft = template_ ? laid_.textLeft : 0;
    if (textLeft > 0) {
        const int saved = SaveDC(dc);
        const RECT picture = rectOf(laid_.picture);
        // The picture's box is kept out of the black fill, so that a repaint does not blank the
        // thumbnail until the next frame; RestoreDC lifts the exclusion again.
        ExcludeClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
        RECT left = {0, 0, textLeft, client.bottom};
        FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RestoreDC(dc, saved);
    }
    const int tileHeight = background_->height();
    // A height of 0 would keep the loop from ending.
    if (tileHeight > 0)
        for (int y = 0; y < client.bottom; y += tileHeight) background_->draw(dc, textLeft, y);
    // The tiles make one column only. With textLeft 160, a tile 200 wide and a client width of
    // 400, plain colour fills x from 360 to 399.
    RECT rest = {textLeft + background_->width(), 0, client.right, client.bottom};
    if (rest.left < rest.right) {
        HBRUSH card = CreateSolidBrush(kCardColour);
        FillRect(dc, &rest, card);
        DeleteObject(card);
    }
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // The null brush makes Rectangle draw just the border and leave the card's inside as painted.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, client.right, client.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // `texts_` may still point into a forgotten template, so the texts are read only while one is
    // set.
    if (!template_) return;
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int i = 0; i < PreviewLayout::kTexts; ++i) {
        if (!hasText(texts_[i]) || laid_.texts[i].height <= 0) continue;
        RECT r = rectOf(laid_.texts[i]);
        // Word breaking and prefix handling match the measuring in `layout`; otherwise the lines
        // would not fit the boxes reserved for them.
        DrawTextA(dc, texts_[i], -1, &r, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

void PreviewPanel::presentThumbnail(HDC dc) {
    if (!thumbnail_) return;
    PaintTarget target;
    target.dc = dc;
    target.window = GetDlgItem(window_, IDC_PREVIEW_PICTURE);
    thumbnail_->present(target);
}

void PreviewPanel::tick() {
    // On a card with texts only the timer still runs, but its ticks do nothing.
    if (!pattern_) return;
    // A false answer means the painting is over. That tick paints no frame and shows the cleared
    // thumbnail; the next one advances again.
    if (pattern_->advance()) {
        pattern_->paint();
        ++frames_;
    } else {
        // The painting has ended: it starts again on a black thumbnail.
        pattern_->restart();
        thumbnail_->clear();
        frames_ = 0;
    }
    HWND picture = GetDlgItem(window_, IDC_PREVIEW_PICTURE);
    HDC dc = GetDC(picture);
    presentThumbnail(dc);
    ReleaseDC(picture, dc);
}

INT_PTR CALLBACK PreviewPanel::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        return TRUE;
    }
    auto* preview = reinterpret_cast<PreviewPanel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!preview) return FALSE;
    switch (message) {
    case WM_ERASEBKGND:
        preview->eraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_DRAWITEM:
        preview->presentThumbnail(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hDC);
        return TRUE;
    case WM_TIMER:
        if (wParam == kAnimationTimer) preview->tick();
        return TRUE;
    }
    return FALSE;
}
