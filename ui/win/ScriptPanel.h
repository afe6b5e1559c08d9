#pragma once
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "exhibition/win/Image.h"
#include "ui/TypingPause.h"
#include "ui/win/TransparentPanel.h"

struct CompileError;

// The private messages of the script panel (application range).
constexpr UINT WM_SETNOTES = 0x8011;     // to the panel: lParam a text or null
constexpr UINT WM_MARKLINE = 0x8012;     // to the edit: wParam a 1-based line, 0 for none
constexpr UINT WM_TEXTDIGEST = 0x8013;   // to the edit: answers the text's digest
constexpr UINT WM_TEXTEQUALS = 0x8014;   // to the edit: lParam a text; answers 1 when equal
constexpr UINT WM_TEXTCUT = 0x8015;      // to the panel, posted: the edit refused text past its limit

// The script of the editor (dialog 9734): a multi-line edit with the script
// and, above it, a notes strip that slides in with a compile error, and a red
// mark over the line in error.
//
// The panel lives on the dialog's thread; the live preview's compile thread
// reaches the text through the accessors, each one message sent with a
// 100 ms limit, so that no caller waits long for a dialog's thread that is
// busy itself. A request that fails answers 0 (false, an empty text).
class ScriptPanel : public TransparentPanel {
public:
    static constexpr UINT kAccessorTimeoutMs = 100;
    static constexpr size_t kNotesSize = 1000;
    // The museum reads scripts of at most this many bytes.
    static constexpr UINT kTextLimit = 65535;
    static constexpr UINT_PTR kSlideTimer = 7;

    ScriptPanel(Panel& owner, int controlId);
    ~ScriptPanel() override;

    // Places the notes strip and the edit; a new notes text slides in.
    void layout() override;

    // --- Accessors: any thread ---
    bool isModified();
    void setModified(bool modified);
    uint32_t textLength();
    // The text into `size` bytes, NUL-terminated; false (and an empty text) on failure.
    bool getText(char* buffer, size_t size);
    // The whole text; false when a request failed.
    bool fetchText(std::string& text);
    bool setText(const char* text);
    bool textEquals(const char* text);
    uint32_t textDigest();
    // False when the request failed: the notes are as they were.
    bool setNotes(const char* text);
    // The notes from a string of the module (at most 199 characters), or none.
    bool setNotesFromString(int stringId);
    // Marks a line (1-based; 0 takes the mark off), without waiting.
    void markLine(int line);
    // The error worded in the notes and its line marked; none clears both.
    // False when the notes could not be set.
    bool showError(const CompileError* error);
    // An editing key less than two seconds ago.
    bool typedRecently() const { return typing_.typedRecently(GetTickCount()); }

    HWND edit() const { return edit_; }
    // What the panel shows, for its owner and the tests.
    const char* notesText() const { return notesText_; }
    int notesHeight() const { return notesHeight_; }
    int markedLine() const { return markedLine_; }
    // The line where text that came in past the limit was cut off; 0 when
    // nothing was cut since the last edit.
    int cutAtLine() const { return cutAtLine_.load(); }

protected:
    INT_PTR message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT editMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool send(HWND target, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& answer) const;
    std::string editText() const;
    int toggleMark(int line);
    // The bracket around whatever may paint or scroll the edit: the mark off
    // before, back on after, nested.
    void suspendMark();
    void resumeMark();
    void placeEdit(int y);
    void slideStep();
    void drawNotes(const DRAWITEMSTRUCT& item);
    // The notes for a compilation's outcome (`worded`, empty when it painted),
    // with the notice of a cut text after it while there is one.
    bool showOutcome(const std::string& worded);
    std::string cutNotice();

    HWND edit_ = nullptr;
    HWND notes_ = nullptr;
    HFONT notesFont_ = nullptr;
    char notesText_[kNotesSize] = {};
    std::unique_ptr<Image> notesBackground_;
    int notesTarget_ = 0;
    int notesHeight_ = 0;
    int markedLine_ = 0;
    int markSuspend_ = 0;
    // Written on the dialog's thread, read by the compile thread's reports.
    std::atomic<int> cutAtLine_{0};
    TypingPause typing_;
};
