/*
 * Runs a script edit with a strip of notes that slides in above it and a coloured mark over one
 * line. The edit is subclassed: `editProc` finds the panel in the edit's user data, and
 * `editMessage` takes the mark off around messages that may paint and puts it back after. The
 * accessors send messages with a time limit, so the work is done on the window's thread whichever
 * thread asks. Notes travel through `setNotes` to WM_SETNOTES, which copies them and calls
 * `layout`; a timer then moves strip and edit step by step.
 */
#include "ui/win/ScriptPanel.h"

#include <cstring>
#include <vector>

#include "resources/resource.h"
#include "script/CompileError.h"
#include "script/ErrorMessage.h"
#include "ui/NotesSlide.h"
#include "ui/TextDigest.h"
#include "ui/win/DialogLook.h"
#include "ui/win/ScreenDpi.h"

namespace {

constexpr COLORREF kNotesColour = RGB(239, 218, 96);
constexpr COLORREF kMarkColour = RGB(200, 0, 0);
constexpr int kTextInset = 3;  // at 96 dpi

// The system's edit procedure, taken once per process.
WNDPROC systemEditProc = nullptr;

// Messages that change the text: a notice about text cut off goes with them.
bool changesText(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_CHAR: case WM_CUT: case WM_PASTE: case WM_CLEAR: case WM_UNDO: case WM_SETTEXT: case EM_REPLACESEL:
            return true;
        // Delete comes as a key press without a WM_CHAR, unlike Backspace, so it needs a case of
        // its own.
        case WM_KEYDOWN:
            return wParam == VK_DELETE;
        default:
            return false;
    }
}

bool isEditing(UINT message) {
    switch (message) {
        // `mayPaint` takes in all of these through its default case. `editMessage` relies on that:
        // it notes typing only after the early return for messages that do not paint.
        case WM_KEYDOWN: case WM_CHAR: case WM_CUT: case WM_COPY: case WM_PASTE: case WM_CLEAR: case WM_UNDO:
            return true;
        default:
            return false;
    }
}

// Messages during which the edit may paint: the mark is taken off before
// and put back after.
bool mayPaint(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_SETFOCUS: case WM_KILLFOCUS: case WM_PAINT: case EM_SETSEL: case WM_HSCROLL: case WM_VSCROLL:
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_MOUSEWHEEL:
            return true;
        // And what may scroll it or change its text.
        case WM_SIZE: case EM_SETRECT: case EM_SETRECTNP: case EM_LINESCROLL: case EM_SCROLL: case EM_SCROLLCARET:
        case WM_SETTEXT: case EM_REPLACESEL:
            return true;
        // Without the button held no selection is dragged, so plain pointer moves do not make the
        // mark flicker.
        case WM_MOUSEMOVE:
            return (wParam & MK_LBUTTON) != 0;
        default:
            return isEditing(message);
    }
}

}  // namespace

ScriptPanel::ScriptPanel(Panel& owner, int controlId) : TransparentPanel(owner) {
    createWindow(IDD_SCRIPT_PANEL);
    if (!window_) return;
    // The window takes the id chosen by the owner, so that the owner can look it up or tell its
    // notifications apart.
    SetWindowLongPtrA(window_, GWLP_ID, controlId);
    edit_ = GetDlgItem(window_, IDC_SCRIPT_EDIT);
    notes_ = GetDlgItem(window_, IDC_SCRIPT_NOTES);
    notesFont_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    notesBackground_ = std::make_unique<Image>(moduleHandle(), IDB_NOTES_EDGE, imageDpi(scale()));
    if (!edit_) return;
    SendMessageA(edit_, EM_SETLIMITTEXT, kTextLimit, 0);
    // Read before the subclass is installed and only once: a later panel's edit has the same
    // system procedure.
    if (!systemEditProc) systemEditProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit_, GWLP_WNDPROC));
    // The panel is stored before the procedure is replaced, so that `editProc` finds it from its
    // first message on.
    SetWindowLongPtrA(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScriptPanel::editProc));
}

ScriptPanel::~ScriptPanel() {
    if (window_) KillTimer(window_, kSlideTimer);
    if (edit_) {
        // The edit gets its system procedure back, so messages that reach it after this no longer
        // lead to the panel.
        SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemEditProc));
        SetWindowLongPtrA(edit_, GWLP_USERDATA, 0);
    }
}

// --- Layout and the sliding strip ---

void ScriptPanel::placeEdit(int y) {
    // The edit may scroll as it is moved and resized: the mark goes off
    // where it is and comes back where its line is then.
    suspendMark();
    RECT client;
    GetClientRect(window_, &client);
    MoveWindow(edit_, 0, y, client.right, client.bottom - y, TRUE);
    RECT format;
    GetClientRect(edit_, &format);
    // Only left and top are moved in; right and bottom stay at the edges of the client area just
    // resized.
    format.left = format.top = scale().of(kTextInset);
    SendMessageA(edit_, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&format));
    resumeMark();
}

void ScriptPanel::suspendMark() {
    // Brackets nest: `placeEdit` holds one while the WM_SIZE and EM_SETRECTNP it causes open their
    // own in `editMessage`. Only the outermost may toggle, or the mark would come back in the
    // middle. With the count going 0, 1, 2, 1, 0 the mark is toggled twice, at the first step and
    // at the last.
    if (markSuspend_++ == 0 && markedLine_) toggleMark(markedLine_);
}

void ScriptPanel::resumeMark() {
    // The line's place is looked up afresh, so the mark follows scrolling. The result is ignored
    // on purpose: `markedLine_` stays set while its line is out of view, and the mark appears when
    // the line scrolls back in.
    if (markSuspend_ > 0 && --markSuspend_ == 0 && markedLine_) toggleMark(markedLine_);
}

void ScriptPanel::layout() {
    if (!window_) return;
    RECT client;
    GetClientRect(window_, &client);
    const int width = client.right;
    int height = 0;
    if (notesText_[0]) {
        const int inset = scale().of(kTextInset);
        // The same insets as in `drawNotes`, so that the lines break where they were measured.
        RECT measure = {inset, inset, width - inset, inset + 1};
        HDC dc = GetDC(notes_);
        HGDIOBJ old = SelectObject(dc, notesFont_);
        DrawTextA(dc, notesText_, -1, &measure, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        ReleaseDC(notes_, dc);
        height = NotesSlide::heightFor(measure.bottom, scale());
    }
    // A visible panel slides. A strip 60 high starts at y -60 with the edit at 0; once
    // `notesHeight_` is 20 it stands at -40 with the edit at 20, and it ends at 0 with the edit at
    // 60.
    if (IsWindowVisible(window_)) {
        // Only a new text starts from 0. When the text has become empty, the strip keeps its size
        // and present place and slides up to a target of 0.
        if (notesText_[0]) {
            notesHeight_ = 0;
            MoveWindow(notes_, 0, -height, width, height, FALSE);
        }
        ShowWindow(notes_, SW_SHOWNA);
        placeEdit(notesHeight_);
        InvalidateRect(window_, nullptr, TRUE);
        notesTarget_ = height;
        SetTimer(window_, kSlideTimer, NotesSlide::kStepMs, nullptr);
    } else {
        ShowWindow(notes_, height > 0 ? SW_SHOWNA : SW_HIDE);
        MoveWindow(notes_, 0, 0, width, height, FALSE);
        placeEdit(height);
        // A hidden panel takes its final places at once. Equal values also make a timer left from
        // an earlier slide stop at its next tick.
        notesHeight_ = notesTarget_ = height;
    }
}

void ScriptPanel::slideStep() {
    // The slide ends only when a step lands exactly on the target; the tick after that stops the
    // timer and hides a strip that has slid out.
    if (notesHeight_ == notesTarget_) {
        KillTimer(window_, kSlideTimer);
        if (notesHeight_ == 0) ShowWindow(notes_, SW_HIDE);
        return;
    }
    notesHeight_ = NotesSlide::step(notesHeight_, notesTarget_);
    RECT strip;
    GetWindowRect(notes_, &strip);
    // The strip's real height is read from its window, because on the way up `notesTarget_` is
    // already 0.
    const int w = strip.right - strip.left, h = strip.bottom - strip.top;
    MoveWindow(notes_, 0, notesHeight_ - h, w, h, TRUE);
    placeEdit(notesHeight_);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOERASE);
}

void ScriptPanel::drawNotes(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int edge = notesBackground_ ? notesBackground_->height() : 0;
    // Plain colour reaches down to the edge picture: with h 60 and an edge of 20 it fills rows 0
    // to 39, and the picture's row starts at 40.
    if (h - edge > 0) {
        RECT top = {0, 0, w, h - edge};
        HBRUSH brush = CreateSolidBrush(kNotesColour);
        FillRect(dc, &top, brush);
        DeleteObject(brush);
    }
    // A width of 0 would keep the loop from advancing.
    if (notesBackground_ && notesBackground_->width() > 0)
        for (int x = 0; x < w; x += notesBackground_->width()) notesBackground_->draw(dc, x, h - edge);
    const int inset = scale().of(kTextInset);
    RECT text = {inset, inset, w - inset, h};
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, notesFont_);
    DrawTextA(dc, notesText_, -1, &text, DT_WORDBREAK | DT_NOCLIP);
    SelectObject(dc, old);
}

INT_PTR ScriptPanel::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == IDC_SCRIPT_NOTES) drawNotes(*item);
            return TRUE;
        }
        case WM_TIMER:
            if (wParam == kSlideTimer) slideStep();
            return TRUE;
        case WM_ERASEBKGND:
            return FALSE;
        case WM_COMMAND:
            // The edit tells of text it refused (a paste past the limit, a key
            // at it) before it has taken what fits: the line is read after.
            if (LOWORD(wParam) == IDC_SCRIPT_EDIT && HIWORD(wParam) == EN_MAXTEXT) {
                PostMessageA(window_, WM_TEXTCUT, 0, 0);
                return TRUE;
            }
            return TransparentPanel::message(message, wParam, lParam);
        case WM_TEXTCUT: {
            // With -1 the edit answers the line of the caret, or of the selection's start, counted
            // from 0. One is added because 0 in `cutAtLine_` means that nothing was cut.
            const LRESULT line = SendMessageA(edit_, EM_LINEFROMCHAR, WPARAM(-1), 0);
            cutAtLine_ = int(line) + 1;
            const std::string kept = notesText_;
            const std::string notice = cutNotice();
            // Further refusals at the same line find their notice already there. An empty notice,
            // from a string that could not be loaded, is found in any text and so adds nothing.
            if (kept.find(notice) == std::string::npos) {
                const std::string both = kept.empty() ? notice : kept + "\n" + notice;
                setNotes(both.c_str());
            }
            return TRUE;
        }
        case WM_SETNOTES: {
            // Copied before anything slow: the sender's text may go once it stops waiting.
            char copy[kNotesSize];
            // Null stands for no notes; a longer text is cut to kNotesSize - 1 bytes and still
            // terminated.
            lstrcpynA(copy, lParam ? reinterpret_cast<const char*>(lParam) : "", int(kNotesSize));
            // The same error again (a recompilation of the same text) leaves the strip be.
            if (std::strcmp(copy, notesText_) == 0) return TRUE;
            std::memcpy(notesText_, copy, kNotesSize);
            // The strip's own text too, for screen readers.
            SetWindowTextA(notes_, notesText_);
            // Comes last, as the layout measures `notesText_` and starts the slide for it.
            layout();
            return TRUE;
        }
        default:
            if (DialogLook::isControlColour(message)) return FALSE;
            return TransparentPanel::message(message, wParam, lParam);
    }
}

// --- The error mark and the edit's subclass ---

int ScriptPanel::toggleMark(int line) {
    // Draws the mark or, called again with the line in the same place, wipes it. The answer is the
    // line itself even if it is out of view and nothing is drawn, and 0 if there is no such line,
    // so it can be stored as `markedLine_`. The queries sent to the edit here are not among those
    // of `mayPaint`; they open no bracket and cannot lead back here.
    if (line < 1 || line > int(SendMessageA(edit_, EM_GETLINECOUNT, 0, 0))) return 0;
    const LRESULT index = SendMessageA(edit_, EM_LINEINDEX, WPARAM(line - 1), 0);
    if (index < 0) return 0;
    const LRESULT pos = SendMessageA(edit_, EM_POSFROMCHAR, WPARAM(index), 0);
    // The edit gives -1 for an index past its last character, as on an empty last line; such a
    // line gets no mark.
    if (pos == -1) return 0;
    // HIWORD is unsigned: a line scrolled above the top at -16 comes out as 65520 and fails the
    // test against the bottom below.
    const int y = int(HIWORD(pos));
    RECT r;
    GetClientRect(edit_, &r);
    HDC dc = GetDC(edit_);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int t = metrics.tmHeight;
    // A line only partly in view is left out altogether, when drawing as when wiping.
    if (y >= r.top && y + t <= r.bottom) {
        HBRUSH brush = CreateSolidBrush(kMarkColour);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        // R2_NOTXORPEN restores the old pixels when applied twice. On white it shows the brush's
        // own colour, since NOT (white XOR red) is red.
        const int oldMode = SetROP2(dc, R2_NOTXORPEN);
        // The caret is drawn by inverting pixels too; left on, it would leave traces when the
        // pixels under it change.
        HideCaret(edit_);
        // With a null pen Rectangle covers one pixel less to the right and below, hence the added
        // ones: for y 32 and a text height of 16 it fills rows 31 to 47.
        Rectangle(dc, r.left, y - 1, r.right + 1, y + t + 1);
        ShowCaret(edit_);
        SetROP2(dc, oldMode);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(edit_, dc);
    return line;
}

std::string ScriptPanel::editText() const {
    const int length = GetWindowTextLengthA(edit_);
    if (length <= 0) return std::string();
    std::vector<char> buffer(size_t(length) + 1, '\0');
    const int got = GetWindowTextA(edit_, buffer.data(), length + 1);
    // The length asked for beforehand may be larger than the text, so the count really copied
    // decides.
    return std::string(buffer.data(), got > 0 ? size_t(got) : 0);
}

LRESULT CALLBACK ScriptPanel::editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* panel = reinterpret_cast<ScriptPanel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!panel) return CallWindowProcA(systemEditProc, window, message, wParam, lParam);
    return panel->editMessage(message, wParam, lParam);
}

LRESULT ScriptPanel::editMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MARKLINE:
            if (markSuspend_ == 0) {
                toggleMark(markedLine_);
                markedLine_ = toggleMark(int(wParam));
            } else {
                // The mark is off meanwhile: the bracket's end puts it on.
                const int lines = int(CallWindowProcA(systemEditProc, edit_, EM_GETLINECOUNT, 0, 0));
                markedLine_ = int(wParam) >= 1 && int(wParam) <= lines ? int(wParam) : 0;
            }
            return 0;
        case WM_TEXTDIGEST:
            return LRESULT(::textDigest(editText().c_str()));
        case WM_GETDLGCODE: {
            // Escape is the dialog's (it closes it), not the script's.
            LRESULT code = CallWindowProcA(systemEditProc, edit_, message, wParam, lParam);
            const MSG* key = reinterpret_cast<const MSG*>(lParam);
            // The parameter carries a message only when the dialog asks about a particular key;
            // otherwise it is null.
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE)
                code &= ~LRESULT(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
            return code;
        }
        case WM_TEXTEQUALS: {
            const char* other = reinterpret_cast<const char*>(lParam);
            return other && editText() == other ? 1 : 0;
        }
        default:
            break;
    }
    // A new change makes the old notice outdated. If this change is refused as well, the posted
    // WM_TEXTCUT arrives afterwards and sets the line again.
    if (changesText(message, wParam)) cutAtLine_ = 0;
    if (!mayPaint(message, wParam)) return CallWindowProcA(systemEditProc, edit_, message, wParam, lParam);
    suspendMark();
    const LRESULT answer = CallWindowProcA(systemEditProc, edit_, message, wParam, lParam);
    resumeMark();
    if (isEditing(message)) typing_.typed(GetTickCount());
    return answer;
}

// --- Accessors ---

bool ScriptPanel::send(HWND target, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& answer) const {
    answer = 0;
    if (!target) return false;
    // Waits at most kAccessorTimeoutMs, and less if the window's thread counts as hung. False
    // means that no answer came, whatever the message was.
    return SendMessageTimeoutA(target, message, wParam, lParam, SMTO_ABORTIFHUNG, kAccessorTimeoutMs, &answer) != 0;
}

bool ScriptPanel::isModified() {
    DWORD_PTR answer;
    // An edit that does not answer in time counts as unmodified.
    return send(edit_, EM_GETMODIFY, 0, 0, answer) && answer != 0;
}

void ScriptPanel::setModified(bool modified) {
    DWORD_PTR answer;
    send(edit_, EM_SETMODIFY, modified ? TRUE : FALSE, 0, answer);
}

uint32_t ScriptPanel::textLength() {
    DWORD_PTR answer;
    // 0 stands for an empty text and for no answer alike; `fetchText` tells the two apart.
    return send(edit_, WM_GETTEXTLENGTH, 0, 0, answer) ? uint32_t(answer) : 0;
}

bool ScriptPanel::getText(char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    buffer[0] = '\0';
    DWORD_PTR answer;
    // The size counts the terminator: a buffer of 10 takes at most 9 characters.
    if (!send(edit_, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer), answer)) {
        buffer[0] = '\0';
        return false;
    }
    buffer[size - 1] = '\0';
    return true;
}

bool ScriptPanel::fetchText(std::string& text) {
    text.clear();
    DWORD_PTR length;
    if (!send(edit_, WM_GETTEXTLENGTH, 0, 0, length)) return false;
    // Length and text are two separate messages. A text that grew in between is cut to the length
    // heard first, and one that shrank ends at its terminator.
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (!getText(buffer.data(), buffer.size())) return false;
    text.assign(buffer.data());
    return true;
}

bool ScriptPanel::setText(const char* text) {
    DWORD_PTR answer;
    // The message passes through `editMessage`, which drops an earlier cut and brackets the mark
    // around the change.
    return send(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""), answer) && answer != 0;
}

bool ScriptPanel::textEquals(const char* text) {
    DWORD_PTR answer;
    // Null is compared as an empty text; no answer counts as different.
    return send(edit_, WM_TEXTEQUALS, 0, reinterpret_cast<LPARAM>(text ? text : ""), answer) && answer == 1;
}

uint32_t ScriptPanel::textDigest() {
    DWORD_PTR answer;
    return send(edit_, WM_TEXTDIGEST, 0, 0, answer) ? uint32_t(answer) : 0;
}

bool ScriptPanel::setNotes(const char* text) {
    DWORD_PTR answer;
    return send(window_, WM_SETNOTES, 0, reinterpret_cast<LPARAM>(text), answer);
}

void ScriptPanel::markLine(int line) {
    // From another thread this returns without waiting for the edit. Negative lines become 0,
    // which only takes the mark off.
    if (edit_) SendNotifyMessageA(edit_, WM_MARKLINE, WPARAM(line < 0 ? 0 : line), 0);
}

bool ScriptPanel::showError(const CompileError* error) {
    if (!error || error->code == 0 || error->line == 0) {
        markLine(0);
        return showOutcome(std::string());
    }
    // Worded as the command-line tool words it; the notes copy at most 999 bytes.
    const bool shown = showOutcome(wordError(*error));
    markLine(int(error->line));
    // Tells whether the notes were delivered; the mark reports nothing back.
    return shown;
}

bool ScriptPanel::setNotesFromString(int stringId) {
    char text[200];
    const int length = LoadStringA(moduleHandle(), UINT(stringId), text, int(sizeof text));
    return showOutcome(length > 0 ? std::string(text, size_t(length)) : std::string());
}

bool ScriptPanel::showOutcome(const std::string& worded) {
    // While a cut stands, its notice is added below any wording, so an outcome does not hide that
    // text was lost; an empty wording leaves the notice alone.
    if (cutAtLine_.load() == 0) return setNotes(worded.empty() ? nullptr : worded.c_str());
    const std::string notice = cutNotice();
    const std::string both = worded.empty() ? notice : worded + "\n" + notice;
    return setNotes(both.c_str());
}

std::string ScriptPanel::cutNotice() {
    char format[200], text[240];
    if (LoadStringA(moduleHandle(), IDS_TEXT_CUT, format, int(sizeof format)) <= 0) return std::string();
    // A format of at most 199 characters with one number of at most 10 digits fits the 240 bytes.
    wsprintfA(text, format, unsigned(cutAtLine_.load()));
    return text;
}
