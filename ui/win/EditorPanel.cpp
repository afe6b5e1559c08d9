/*
 * Edits the user's script beside a live preview and saves, resets or uploads it. The text lives in
 * `script_`, and the preview is built on that panel and driven by a window timer through `tick`.
 * Saving is decided by the modified flag: `apply` saves and then picks the painting to show, while
 * `leave` offers a last chance to save. `unreadFile_` remembers that a file on disk could not be
 * read, so that it is not replaced without a question. An upload goes ahead only when the preview
 * has a valid number for a settled text.
 */
#include "ui/win/EditorPanel.h"

#include <cstdio>
#include <string>

#include "collection/Museum.h"
#include "collection/win/ScriptFileWriter.h"
#include "engine/Random.h"
#include "resources/resource.h"
#include "script/Template.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "ui/FormData.h"
#include "ui/TextDigest.h"
#include "ui/UploadForm.h"
#include "ui/win/DialogLook.h"
#include "ui/win/InformationBox.h"
#include "ui/win/LocalTime.h"
#include "ui/win/QuestionBox.h"
#include "ui/win/SettingsDialog.h"
#include "ui/win/UiTrace.h"
#include "ui/win/BrowserBox.h"
#include "ui/win/ModulePage.h"
#include "ui/win/ScreenDpi.h"

namespace {

// In the order of the item ids from IDC_RELOAD on, since button i gets the id IDC_RELOAD + i. The
// playback buttons come first because `layout` takes them by index.
constexpr int kBitmaps[EditorPanel::kButtons] = {IDB_RELOAD, IDB_REWIND, IDB_STOP, IDB_PLAY, IDB_STEP_ON,
                                                 IDB_HELP,   IDB_EXPOSE, IDB_LOSE, IDB_EXPAND};

Extent extentOf(const Button& button) { return Extent{button.width(), button.height()}; }

// Line ends as the edit shows them: a bare LF (a file written on another
// system) becomes CR LF, unless the text would then be too long for the
// museum to read once saved.
std::string withWindowsLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // Stops at the first NUL. An LF that already follows a CR is left alone, so "a\nb\r\nc" grows
    // from 6 to 7 characters and becomes "a\r\nb\r\nc".
    for (size_t i = 0; i < text.size() && text[i]; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out.size() <= ScriptFile::kMaxBytes ? out : std::string(text.c_str());
}

// An empty text counts as blank too.
bool isBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace

// The window comes first because the script panel and the buttons are attached to its items. The
// preview is made after `loadScript`, so it starts with the text in place.
EditorPanel::EditorPanel(SettingsDialog& owner)
    : PropertiesPanel(owner, OwnWindow{}),
      owner_(owner),
      sampleText_(ScriptResource::kSample),
      noticeImage_(owner.moduleHandle(), IDB_NOTICE, DialogLook::kKeyColour, imageDpi(owner.displayScale())),
      warningImage_(owner.moduleHandle(), IDB_WARNING, DialogLook::kKeyColour, imageDpi(owner.displayScale())) {
    createWindow(IDD_EDITOR_PANEL);
    strip_ = std::make_unique<EditorControlPanel>(owner);
    script_ = std::make_unique<ScriptPanel>(*this, IDC_SCRIPT_PANEL);
    HINSTANCE module = owner.moduleHandle();
    for (int i = 0; i < kButtons; ++i)
        buttons_[i] = std::make_unique<Button>(window_, IDC_RELOAD + i, module, kBitmaps[i], DialogLook::kKeyColour,
                                               imageDpi(owner.displayScale()));
    loadScript();
    preview_ = std::make_unique<LivePreview>(*script_, GetDlgItem(window_, IDC_EDITOR_PICTURE));
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two 32-bit halves of the file time are joined into one 64-bit seed.
    Random::seedFromFileTime((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

EditorPanel::~EditorPanel() {
    // The timer stops first, so no further ticks are scheduled for a preview that is going away.
    // The preview holds a reference to the script panel and therefore goes before it.
    if (window_) KillTimer(window_, kPlayTimer);
    if (preview_) preview_->shutdown();
    preview_.reset();
    detach();
    strip_.reset();
    script_.reset();
    for (auto& b : buttons_) b.reset();
    helpBox_.reset();
    uploadBox_.reset();
}

// Null for an id outside the row of buttons, which lets `message` ignore items it does not know.
Button* EditorPanel::button(int itemId) {
    const int i = itemId - IDC_RELOAD;
    return i >= 0 && i < kButtons ? buttons_[i].get() : nullptr;
}

// --- The script file ---

void EditorPanel::loadScript() {
    std::string text;
    const ScriptFile::Problem problem = Museum::readUserScript(text);
    if (problem == ScriptFile::Problem::None) {
        script_->setText(withWindowsLineEnds(text).c_str());
    } else {
        // A file that is there but cannot be read is still the user's: the
        // sample is shown, and the first save asks before replacing the file.
        unreadFile_ = problem != ScriptFile::Problem::Missing;
        script_->setText(sampleText_.text() ? sampleText_.text() : "");
    }
    // Cleared after the text is set, so that loading does not count as an edit.
    script_->setModified(false);
}

// True means there is nothing left to save. An unmodified text returns at once, without touching
// the file or asking, even when the file could not be read. Any answer other than 1 gives up and
// returns false.
bool EditorPanel::saveScript() {
    if (!script_->isModified()) return true;
    if (unreadFile_ && ask(IDS_UNREADABLE_SCRIPT, warningImage_) != 1) return false;
    std::string typed;
    // If the text cannot be fetched here the question is skipped, and the loop below reports the
    // failure.
    if (script_->fetchText(typed) && isBlank(typed) && ask(IDS_EMPTY_SCRIPT, warningImage_) != 1) return false;
    for (;;) {
        // Each retry fetches path and text afresh. A null path, a failed fetch and a failed write
        // all lead to the same question, and only the answer 1 tries again.
        std::string text;
        const char* path = Museum::userScriptPath();
        if (path && script_->fetchText(text) && ScriptFileWriter::write(path, text.data(), text.size())) {
            unreadFile_ = false;
            script_->setModified(false);
            uiTrace("editor saved %u bytes", unsigned(text.size()));
            // Released once the new file is written and before `apply` asks for the museum again.
            Museum::release();
            return true;
        }
        // Not saved: the text stays modified, so leaving asks again.
        if (ask(IDS_SAVE_FAILED, warningImage_) != 1) return false;
    }
}

bool EditorPanel::apply() {
    // Not saved (the user declined a question): the editor stays, and
    // nothing else of the page is applied either.
    if (!saveScript()) return false;
    strip_->apply();
    std::string text;
    // Only a text that is what the file holds names the painting to show.
    if (script_->isModified() || !script_->fetchText(text)) return true;
    // The number is looked up by the digest of the saved text, and 0 is treated as no painting.
    const uint32_t number = preview_->catalogNumberFor(textDigest(text.c_str()));
    Museum* museum = Museum::instance();
    uiTrace("editor painting %u", unsigned(number));
    // Say the setting is 12. A saved text with number 57 that the museum finds stores 57. With
    // number 0 or one not found, 12 stays as long as the museum still has it, and otherwise
    // becomes 0. Without a museum the setting is left alone.
    if (number != 0 && museum && museum->find(number)) {
        SettingsStore::writeInt("TemplateId", static_cast<int32_t>(number));
    } else if (museum && !museum->find(static_cast<uint32_t>(SettingsStore::readInt("TemplateId", 0)))) {
        // The saved text paints nothing, and the painting the show was set
        // to went with the old text: the show walks the collection instead
        // of showing no picture.
        SettingsStore::writeInt("TemplateId", 0);
    }
    return true;
}

// Close and Escape come here without `apply`, so this question is their chance to save. After a
// successful save the flag is clear and nothing is asked.
void EditorPanel::leave() {
    stop();
    if (script_->isModified() && ask(IDS_SCRIPT_NOT_SAVED, noticeImage_) == 1) saveScript();
}

// --- Layout and playback ---

void EditorPanel::layout() {
    // Remembered before hiding, so a page that was hidden stays hidden after the moves.
    const bool visible = isVisible();
    ShowWindow(window_, SW_HIDE);
    EditorLayout::Parts parts;
    for (int i = 0; i < EditorLayout::kPlaybackButtons; ++i) parts.playback[i] = extentOf(*buttons_[i]);
    parts.help = extentOf(*button(IDC_SCRIPT_HELP));
    parts.expose = extentOf(*button(IDC_EXPOSE));
    parts.lose = extentOf(*button(IDC_LOSE));
    parts.expand = extentOf(*button(IDC_EXPAND));
    const EditorLayout l = EditorLayout::of(parts, expanded_, scale());
    for (int i = 0; i < EditorLayout::kPlaybackButtons; ++i) buttons_[i]->moveTo(l.playback[i].x, l.playback[i].y);
    button(IDC_SCRIPT_HELP)->moveTo(l.help.x, l.help.y);
    button(IDC_EXPOSE)->moveTo(l.expose.x, l.expose.y);
    button(IDC_LOSE)->moveTo(l.lose.x, l.lose.y);
    button(IDC_EXPAND)->moveTo(l.expand.x, l.expand.y);
    MoveWindow(GetDlgItem(window_, IDC_EDITOR_PICTURE), l.picture.x, l.picture.y, l.picture.width, l.picture.height,
               TRUE);
    script_->moveTo(l.script.x, l.script.y, l.script.width, l.script.height, TRUE);
    script_->layout();
    SetWindowPos(window_, nullptr, 0, 0, l.page.width, l.page.height, SWP_NOZORDER | SWP_NOACTIVATE);
    uiTrace("editor page %dx%d", l.page.width, l.page.height);
    if (visible) ShowWindow(window_, SW_SHOWNA);
    SetFocus(script_->edit());
    // Each layout starts playback again, even if it had been stopped.
    play();
}

// Setting a timer with the same window and id replaces the old one, so repeated calls never leave
// two running.
void EditorPanel::play() { SetTimer(window_, kPlayTimer, kPlayPeriod, nullptr); }

void EditorPanel::stop() { KillTimer(window_, kPlayTimer); }

// --- Commands ---

void EditorPanel::command(int id, int notification) {
    if (notification != BN_CLICKED) return;
    switch (id) {
        case IDC_RELOAD:
            preview_->requestRecompile();
            play();
            break;
        case IDC_REWIND:
            preview_->rewindPreview();
            break;
        case IDC_STOP:
            stop();
            break;
        case IDC_PLAY:
            play();
            break;
        case IDC_STEP_ON:
            // The timer is stopped first, so the picture advances by this single tick and then
            // stands still.
            stop();
            preview_->tick();
            break;
        case IDC_SCRIPT_HELP:
            openHelp();
            break;
        case IDC_EXPOSE:
            expose();
            break;
        case IDC_LOSE:
            lose();
            break;
        case IDC_EXPAND:
            expanded_ = !expanded_;
            // The whole dialog is laid out, not just this page, because its size follows the
            // page's.
            owner_.layout();
            // The canvas fits the picture's new size.
            preview_->requestRecompile();
            break;
        default:
            break;
    }
}

int EditorPanel::inform(int stringId, const Image& image) { return InformationBox(owner_, &image).ask(stringId); }

int EditorPanel::ask(int stringId, const Image& image) { return QuestionBox(owner_, &image).ask(stringId); }

void EditorPanel::openHelp() {
    const PageOpened opened = openModulePage(helpBox_, moduleHandle(), ModulePage::kScriptReference);
    uiTrace("editor help %s", opened == PageOpened::InBrowserBox       ? "in a browser box"
                              : opened == PageOpened::InDefaultHandler ? "in the system's handler"
                                                                       : "not opened");
}

// Without the sample resource an empty text stands in for it, both in the comparison and as the
// replacement.
void EditorPanel::lose() {
    const char* sample = sampleText_.text() ? sampleText_.text() : "";
    if (script_->textEquals(sample)) {
        inform(IDS_NOTHING_TO_LOSE, warningImage_);
        return;
    }
    if (ask(IDS_DISCARD_SCRIPT, noticeImage_) != 1) return;
    script_->setText(sample);
    // The next save replaces the user's file with the sample.
    script_->setModified(true);
}

// The checks run from sample text to compile result to size, and the user is asked only when all
// have passed. Each refusal shows its own message and leaves the text as it is.
void EditorPanel::expose() {
    const char* sample = sampleText_.text() ? sampleText_.text() : "";
    if (script_->textEquals(sample)) {
        inform(IDS_NOT_EDITED, warningImage_);
        return;
    }
    uint32_t number = 0;
    // False means there is no result yet, while true with number 0 means the script has an error.
    if (!preview_->compiledCatalogNumber(number)) {
        inform(IDS_STILL_COMPILING, noticeImage_);
        return;
    }
    if (number == 0) {
        inform(IDS_SCRIPT_HAS_ERROR, warningImage_);
        return;
    }
    // After recent typing the number may belong to an earlier text, so the user is told to wait.
    if (script_->typedRecently()) {
        inform(IDS_STILL_COMPILING, noticeImage_);
        return;
    }
    std::string text;
    if (!script_->fetchText(text)) return;
    FormData form(UploadForm::kCapacity);
    // The form has a fixed capacity; a text that does not fit is refused here, before anything is
    // sent.
    if (!UploadForm::fill(form, ProductInfo::instance(), localCalendarTime(), text.c_str())) {
        inform(IDS_TOO_LARGE, warningImage_);
        return;
    }
    if (ask(IDS_ABOUT_TO_SEND, noticeImage_) != 1) return;
    // Room for 260 characters and the terminator. Without an address string the upload ends here.
    char address[261] = {};
    if (LoadStringA(moduleHandle(), IDS_CONTRIBUTION_ADDRESS, address, int(sizeof address)) <= 0) return;
    // The old box is destroyed first; the assignment alone would build the new one while the old
    // still existed.
    uploadBox_.reset();
    uploadBox_ = std::make_unique<BrowserBox>("Uploading...", kUploadWidth, kUploadHeight, false);
    uiTrace("editor uploading %u characters to %s", unsigned(form.length()), address);
    uploadBox_->navigate(address, &form);
    uploadBox_->show(true);
}

INT_PTR EditorPanel::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return TRUE;
            if (int(item->CtlID) == IDC_EDITOR_PICTURE) {
                // The null checks cover messages that arrive before the preview is made or after
                // it is gone, since the window exists during part of both construction and
                // destruction.
                if (preview_) preview_->redraw(*item);
            } else if (Button* b = button(int(item->CtlID))) {
                b->draw(*item);
            }
            return TRUE;
        }
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_TIMER:
            if (preview_) preview_->tick();
            return TRUE;
        default:
            return TransparentPanel::message(message, wParam, lParam);
    }
}
