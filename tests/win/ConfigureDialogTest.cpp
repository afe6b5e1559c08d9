// The configuration dialog's framework in this process: the dialog and its
// pages made modeless from the module's resources, driven through their
// messages, and measured against the layout arithmetic.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "buffers/win/DIBSectionBuffer.h"
#include "collection/Museum.h"
#include "collection/win/ModuleScripts.h"
#include "resources/resource.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/win/ModuleProductInfo.h"
#include "tests/win/TestSettings.h"
#include "tests/support/FakeTemplate.h"
#include "tests/win/WindowPlaces.h"
#include "ui/ConfigureLayout.h"
#include "ui/win/CheckBox.h"
#include "ui/win/ConfigureDialog.h"
#include "ui/win/DialogLook.h"
#include "ui/win/InformationBox.h"
#include "ui/win/MuseumPanel.h"
#include "ui/win/QuestionBox.h"
#include "ui/win/SettingsDialog.h"

namespace {

// Makes the dialogs as real windows on the test's own thread, then calls their methods or sends
// them messages and reads back rectangles, styles, texts, focus and stored settings. HostedDialog
// ties the dialog object's life to its window, and pump takes the thread's queued messages so that
// paints and timers get their turn between steps. The product record comes from two globals that
// chosenProduct reads, so a test sets them before it makes its dialog. Message boxes block their
// caller, so a timer callback answers them through pendingAnswer.
void pump(DWORD milliseconds) {
    // The unsigned subtraction in the loop's condition survives the tick counter's wrap: a start
    // of 0xFFFFFFF0 and a present 0x10 differ by 0x20, that is 32 ms. The test stands at the end,
    // so even a wait of 0 empties the queue once.
    const DWORD start = GetTickCount();
    do {
        MSG message;
        // The null window takes messages for all windows of this thread and also those that belong
        // to no window, such as the WM_TIMER of a timer set without one.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

HINSTANCE module() { return GetModuleHandleA(nullptr); }

// Dialog 2003 made modeless with a dialog object of the test's choosing.
class HostedDialog {
public:
    using Make = std::function<ConfigureDialog*(HWND)>;
    // The host passes itself as the creation parameter because WM_INITDIALOG arrives inside
    // CreateDialogParamA, while window_ is still null. For the same reason the maker gets the
    // window as its argument. object_ already has its null initializer by then, so what proc
    // stores there is not overwritten afterwards.
    explicit HostedDialog(Make make) : make_(std::move(make)) {
        window_ = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr, proc,
                                     reinterpret_cast<LPARAM>(this));
        // SW_SHOWNA shows the window without activating it. The pump that follows lets the
        // messages caused by showing be handled before a test looks at the dialog.
        if (window_) ShowWindow(window_, SW_SHOWNA);
        pump(50);
    }
    // Destroying the window is what deletes the dialog object, by way of WM_DESTROY in proc. A
    // pointer taken from object() is therefore good only while the host lives.
    ~HostedDialog() {
        if (window_) DestroyWindow(window_);
    }
    HWND window() const { return window_; }
    ConfigureDialog* object() const { return object_; }

private:
    // Runs in three phases. Before WM_INITDIALOG, DWLP_USER holds null and messages such as
    // WM_SETFONT get the default handling; afterwards they go to the object's route; once
    // WM_DESTROY has cleared object_, the last ones get the default again.
    static INT_PTR CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            auto* host = reinterpret_cast<HostedDialog*>(lParam);
            SetWindowLongPtrA(window, DWLP_USER, lParam);
            // DWLP_USER is set before the maker runs, yet object_ is still null while it runs, so
            // messages sent during construction fall to the default. layout comes after the
            // assignment, and the messages it causes reach route. Returning FALSE then keeps the
            // system from moving the focus to the first item.
            host->object_ = host->make_(window);
            host->object_->layout();
            return FALSE;
        }
        auto* host = reinterpret_cast<HostedDialog*>(GetWindowLongPtrA(window, DWLP_USER));
        if (!host || !host->object_) return FALSE;
        // A parent gets WM_DESTROY before its children are destroyed, so the object's destructor
        // can still reach the pages and items. The message itself is not passed to route.
        if (message == WM_DESTROY) {
            delete host->object_;
            host->object_ = nullptr;
            return FALSE;
        }
        return host->object_->route(message, wParam, lParam);
    }

    Make make_;
    HWND window_ = nullptr;
    ConfigureDialog* object_ = nullptr;
};

using WindowPlaces::client;
using WindowPlaces::inParent;

Extent imageExtent(int bitmapId, int grow) { return WindowPlaces::picture(module(), bitmapId, grow); }

// Collects the sizes the expected layout is worked out from: the page as given and the pictures as
// the module carries them. The 2 for Save and Close is the room a button has beyond its picture,
// the same that the test of higher dpi measures as s.of(2).
ConfigureLayout::Parts partsFor(Extent page) {
    return ConfigureLayout::Parts{page, imageExtent(IDB_HEADER, 0), imageExtent(IDB_LOGO, 0), imageExtent(IDB_SAVE, 2),
                                  imageExtent(IDB_CLOSE, 2)};
}

// A product record whose edition and maker's address the test chooses.
std::string edition;
std::string companyUrl;
// A source with no state of its own, hence the globals. Both fields are zeroed over their whole
// length first, so nothing of the built-in texts is left behind a shorter or an empty one.
void chosenProduct(ProductInfo& record) {
    ProductInfo::fillBuiltIn(record);
    std::memset(record.ProductEdition, 0, sizeof(record.ProductEdition));
    std::memset(record.CompanyURL, 0, sizeof(record.CompanyURL));
    ProductInfo::setText(record.ProductEdition, edition.c_str(), edition.size());
    ProductInfo::setText(record.CompanyURL, companyUrl.c_str(), companyUrl.size());
}

class ConfigureDialogTest : public ::testing::Test {
protected:
    // The globals are given their values before the source is registered. A test that needs
    // another edition or address changes the global, registers the source again and makes its
    // dialog last.
    void SetUp() override {
        TestSettings::install();
        ModuleScripts::install(module());
        edition = "Standard";
        companyUrl = "";  // the logo stays inert: no browser starts from a test
        ProductInfo::setSource(chosenProduct);
        TestSettings::forget();
    }
    // The museum is one shared object that outlives a dialog. Releasing it makes the next test
    // build its own, without the entries a user script added to this one.
    void TearDown() override {
        Museum::release();
        ModuleProductInfo::install(module());
        TestSettings::forget();
    }
};

// A page that counts what the dialog asks of it.
class RecordingPage : public PropertiesPanel {
public:
    explicit RecordingPage(ConfigureDialog& owner) : PropertiesPanel(owner) {}
    // Makes Save visible in a dialog with this page, while the default page leaves it hidden.
    bool hasSettings() const override { return true; }
    // Returning false stands for a user who declines. The dialog must then stop before leave, so
    // the record reads "apply " and not "apply leave ".
    bool apply() override {
        calls += "apply ";
        return !staying;
    }
    void leave() override { calls += "leave "; }
    // The calls in their order, each with a space after it, so that one string comparison checks
    // both which were made and in what sequence.
    std::string calls;
    bool staying = false;  // the user declines a question of apply
};

class RecordingDialog : public ConfigureDialog {
public:
    // The page is handed its owner while the derived part is still being built; the
    // ConfigureDialog part is complete by then. HostedDialog calls layout after construction, when
    // the virtual currentPanel already leads to this page.
    explicit RecordingDialog(HWND dialog) : ConfigureDialog(dialog), page(*this) {}
    PropertiesPanel* currentPanel() override { return &page; }
    // Notes the address in place of opening it, so the logo can be clicked without starting a
    // browser.
    void openAddress(const char* address) override { opened.push_back(address); }
    RecordingPage page;
    std::vector<std::string> opened;
};

TEST_F(ConfigureDialogTest, TheDefaultPageIsLaidOutAndCentredAndLaterLayoutsKeepThePlace) {
    HostedDialog host([](HWND d) { return new ConfigureDialog(d); });
    ASSERT_TRUE(host.object());
    HWND dialog = host.window();
    HWND page = host.object()->currentPanel()->window();
    // The page's size is read from its window and the other sizes from the pictures, so the
    // comparisons below check the arithmetic of the places and need no fixed numbers for a given
    // font or screen scale.
    const ConfigureLayout expected = ConfigureLayout::of(partsFor(inParent(page).extent()), WindowPlaces::screenScale());
    EXPECT_EQ(client(dialog), expected.client);
    EXPECT_EQ(inParent(page), expected.page);
    EXPECT_EQ(inParent(GetDlgItem(dialog, IDC_CLOSE)), expected.close);
    EXPECT_EQ(inParent(GetDlgItem(dialog, IDC_LOGO)), expected.logo);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_SAVE))) << "the default page has no settings";
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CLOSE));
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof(caption));
    EXPECT_STREQ(caption, ProductInfo::instance().ProductName);

    RECT r;
    GetWindowRect(dialog, &r);
    // Centring a window that is already centred must give the same corner again, so the window's
    // present rectangle can serve as the input and be compared with the result.
    const Box centred = ConfigureLayout::place(true, Box{r.left, r.top, r.right - r.left, r.bottom - r.top},
                                               Extent{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)});
    EXPECT_EQ(r.left, centred.x);
    EXPECT_EQ(r.top, centred.y);
    // The hand over the logo, and only there.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // The arrow was set just before so that a change can be seen. LoadCursorA gives the same
    // shared handle for a system cursor each time, which is what lets the lines below compare
    // handles.
    EXPECT_TRUE(host.object()->setCursor(GetDlgItem(dialog, IDC_LOGO)));
    EXPECT_NE(GetCursor(), nullptr);
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_FALSE(host.object()->setCursor(GetDlgItem(dialog, IDC_CLOSE)));

    SetWindowPos(dialog, nullptr, 17, 23, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    host.object()->layout();
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 17);
    EXPECT_EQ(r.top, 23);

    // Past the screen's right and bottom edges it comes back just inside:
    // inside the work area too, which Wine's full-screen height passes.
    RECT work = {0, 0, 1 << 30, 1 << 30};
    // The work area starts out huge, so if this call fails the minimums below fall back to the
    // full-screen metrics.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int screenWidth = std::min<int>(GetSystemMetrics(SM_CXFULLSCREEN), work.right);
    const int screenHeight = std::min<int>(GetSystemMetrics(SM_CYFULLSCREEN), work.bottom);
    // Leaves 40 by 30 pixels of the dialog inside. On a screen 1920 wide, a dialog of 400 would
    // reach from 1880 to 2280, and layout must bring it back to 1520, with its right edge at 1920.
    SetWindowPos(dialog, nullptr, screenWidth - 40, screenHeight - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    host.object()->layout();
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.right, screenWidth);
    EXPECT_EQ(r.bottom, screenHeight);
}

TEST_F(ConfigureDialogTest, EnterAndSaveApplyAndLeaveCloseAndEscapeOnlyLeave) {
    struct Case {
        int id, notification;
        int focus;     // the item with the focus; 0: the dialog itself
        const char* calls;
        // What command returns: 0 for a notification it took, 1 for one it left alone, such as a
        // button's double click or the unknown id 999.
        INT_PTR answer;
        bool staying;  // the page's apply declines
        bool ends;
    } cases[] = {
        {IDOK, 0, 0, "apply leave ", 0, false, true},
        {IDC_SAVE, BN_CLICKED, 0, "apply leave ", 0, false, true},
        {IDOK, 0, 0, "apply ", 0, true, false},
        {IDC_SAVE, BN_CLICKED, 0, "apply ", 0, true, false},
        // Enter with a picture button focused presses it; with Save, it saves.
        {IDOK, 0, IDC_CLOSE, "leave ", 0, false, true},
        {IDOK, 0, IDC_SAVE, "apply leave ", 0, false, true},
        {IDCANCEL, 0, 0, "leave ", 0, false, true},
        {IDC_CLOSE, BN_CLICKED, 0, "leave ", 0, false, true},
        {IDC_SAVE, BN_DOUBLECLICKED, 0, "", 1, false, false},
        {IDC_CLOSE, BN_DOUBLECLICKED, 0, "", 1, false, false},
        {IDC_LOGO, STN_CLICKED, 0, "", 0, false, false},
        {999, 0, 0, "", 1, false, false},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each row, since one that has ended stays hidden and the page's record
        // has to start empty.
        HostedDialog host([](HWND d) { return new RecordingDialog(d); });
        auto* dialog = static_cast<RecordingDialog*>(host.object());
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(host.window(), IDC_SAVE))) << "a page with settings shows Save";
        dialog->page.staying = c.staying;
        // The focus decides what IDOK means: with it on Close the same id gives "leave ", with it
        // on Save or on the dialog itself "apply leave ". It is set in each row so that no row
        // depends on where the dialog put it.
        SetFocus(c.focus ? GetDlgItem(host.window(), c.focus) : host.window());
        EXPECT_EQ(dialog->command(c.id, c.notification), c.answer) << c.id << "/" << c.notification;
        EXPECT_EQ(dialog->page.calls, c.calls) << c.id << "/" << c.notification << " focus " << c.focus;
        // EndDialog hides the dialog.
        EXPECT_EQ(!IsWindowVisible(host.window()), c.ends) << c.id << "/" << c.notification;
        EXPECT_TRUE(dialog->opened.empty()) << "an empty maker's address opens nothing";
    }
}

TEST_F(ConfigureDialogTest, TheLogoOpensTheMakersAddressAndTheDialogStaysOpen) {
    companyUrl = "https://www.example.com/";
    // The fixture has already registered the source with an empty address, so it is registered
    // again after the change and before the dialog is made.
    ProductInfo::setSource(chosenProduct);
    HostedDialog host([](HWND d) { return new RecordingDialog(d); });
    auto* dialog = static_cast<RecordingDialog*>(host.object());
    // A double click on the logo is answered with 0, as handled, but opens nothing. Together with
    // the single click below this leaves exactly one address in the record.
    EXPECT_EQ(dialog->command(IDC_LOGO, STN_DBLCLK), 0);
    EXPECT_TRUE(dialog->opened.empty());
    EXPECT_EQ(dialog->command(IDC_LOGO, STN_CLICKED), 0);
    ASSERT_EQ(dialog->opened.size(), 1u);
    EXPECT_EQ(dialog->opened[0], "https://www.example.com/");
    EXPECT_EQ(dialog->page.calls, "");
    EXPECT_TRUE(IsWindowVisible(host.window()));
}

TEST_F(ConfigureDialogTest, ACheckBoxTogglesOnlyOnTheClickNotification) {
    HostedDialog host([](HWND d) { return new ConfigureDialog(d); });
    HWND strip = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_CONTROL_STRIP), host.window(),
                                    TransparentPanel::dialogProc, 0);
    ASSERT_TRUE(strip);
    Image on(module(), IDB_LAMP_ON, DialogLook::kKeyColour), off(module(), IDB_LAMP_OFF, DialogLook::kKeyColour);
    CheckBox box(strip, IDC_DIRECTX, module(), IDB_LABEL_DIRECTX, DialogLook::kKeyColour, on, off);
    Image label(module(), IDB_LABEL_DIRECTX, DialogLook::kKeyColour);
    // The lamp, a gap of 5, the label and 1 for the press. With a lamp of 12 and a label of 60
    // that makes 78.
    EXPECT_EQ(box.width(), on.width() + 5 + label.width() + 1);
    EXPECT_FALSE(box.switchedOn());
    // 1 means the notification was left alone and the state kept, 0 that the box was switched. The
    // sequence runs through both states so that switching off is checked as well as switching on.
    EXPECT_EQ(box.toggle(BN_DOUBLECLICKED), 1);
    EXPECT_FALSE(box.switchedOn());
    EXPECT_EQ(box.toggle(BN_CLICKED), 0);
    EXPECT_TRUE(box.switchedOn());
    EXPECT_EQ(box.toggle(BN_SETFOCUS), 1);
    EXPECT_TRUE(box.switchedOn());
    EXPECT_EQ(box.toggle(BN_CLICKED), 0);
    EXPECT_FALSE(box.switchedOn());
    DestroyWindow(strip);
}

TEST_F(ConfigureDialogTest, ButtonsAndSwitchesGrowWithTheirPicturesAtAHigherDpi) {
    HostedDialog host([](HWND d) { return new ConfigureDialog(d); });
    HWND strip = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_CONTROL_STRIP), host.window(),
                                    TransparentPanel::dialogProc, 0);
    ASSERT_TRUE(strip);
    Image label96(module(), IDB_LABEL_DIRECTX, DialogLook::kKeyColour);
    Image about96(module(), IDB_ABOUT, DialogLook::kKeyColour);
    ASSERT_GT(label96.width(), 0);
    // The sizes at 96 are loaded once, outside the loop, and grown here by s. At 144 the lamp
    // becomes 12 * 144 / 96 = 18 wide. The parts are scaled one by one and then added, because
    // scaling their sum could round to another number.
    for (int dpi : {96, 120, 144}) {
        const DisplayScale s(dpi);
        const ImageDpi at{dpi};
        Image on(module(), IDB_LAMP_ON, DialogLook::kKeyColour, at), off(module(), IDB_LAMP_OFF, DialogLook::kKeyColour, at);
        CheckBox box(strip, IDC_DIRECTX, module(), IDB_LABEL_DIRECTX, DialogLook::kKeyColour, on, off, at);
        Button about(strip, IDC_ABOUT, module(), IDB_ABOUT, DialogLook::kKeyColour, at);
        // The lamp, its gap, the label and the room for the press, each grown.
        EXPECT_EQ(on.width(), s.of(12)) << dpi;
        EXPECT_EQ(box.width(), s.of(12) + s.of(5) + s.of(label96.width()) + s.of(1)) << dpi;
        EXPECT_EQ(box.height(), s.of(label96.height()) + s.of(1)) << dpi;
        EXPECT_EQ(about.width(), s.of(about96.width()) + s.of(2)) << dpi;
        EXPECT_EQ(about.height(), s.of(about96.height()) + s.of(2)) << dpi;
    }
    DestroyWindow(strip);
}

// Answers the next message box of this thread: a key to its focused
// control, or a command to the box.
struct Answer {
    // WM_COMMAND goes to the box itself, another message to the control that has the focus.
    UINT message;
    WPARAM wParam;
    // Stays null until findBox meets the box, so a test can tell afterwards whether one came up.
    // The text and the extent below are copied while the box is open, since its window is gone
    // when ask returns.
    HWND box = nullptr;
    std::string text;
    Extent textItem;
};
// Set from askWith until the box is answered, and null otherwise. It is a global because the timer
// callback has no parameter for it, and it points to an Answer on the stack of the waiting test,
// so one box can be awaited at a time.
Answer* pendingAnswer = nullptr;

BOOL CALLBACK findBox(HWND window, LPARAM) {
    char caption[32] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    // strcmp gives 0 for equal texts, so this passes over a window whose caption is neither of the
    // two. TRUE goes on to the next window of the thread, FALSE below ends the search.
    if (std::strcmp(caption, "Question") && std::strcmp(caption, "Information")) return TRUE;
    pendingAnswer->box = window;
    return FALSE;
}

// Runs from the message loop of the open box, while the test is still inside ask. If the box is
// not there yet the timer is left running and the next tick, 50 ms later, looks again; once it is
// found the timer is stopped, so one answer is posted.
void CALLBACK answerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!pendingAnswer) return;
    EnumThreadWindows(GetCurrentThreadId(), findBox, 0);
    if (!pendingAnswer->box) return;
    KillTimer(nullptr, timer);
    HWND textItem = GetDlgItem(pendingAnswer->box, IDC_POPUP_TEXT);
    char text[300] = {};
    GetWindowTextA(textItem, text, sizeof(text));
    pendingAnswer->text = text;
    pendingAnswer->textItem = client(textItem);
    HWND target = pendingAnswer->message == WM_COMMAND ? pendingAnswer->box : GetFocus();
    // Posted and not sent, so that the key passes through the box's message loop, where Escape and
    // Enter are turned into the commands of a dialog. A key sent directly would reach just the
    // button's own window procedure.
    PostMessageA(target, pendingAnswer->message, pendingAnswer->wParam, 0);
    pendingAnswer = nullptr;
}

// The timer has to be set before ask, which does not return until the box is answered. Without a
// window SetTimer chooses the timer's id itself and hands it to the callback. The flag must match
// the real type of the box, because the casts are not checked at run time.
int askWith(PopupBox& box, Answer& answer, int stringId, bool question) {
    pendingAnswer = &answer;
    SetTimer(nullptr, 0, 50, answerBox);
    return question ? static_cast<QuestionBox&>(box).ask(stringId) : static_cast<InformationBox&>(box).ask(stringId);
}

TEST_F(ConfigureDialogTest, MessageBoxesAnswerOneForYesAndOkAndTwoForNoAndEscape) {
    HostedDialog host([](HWND d) { return new ConfigureDialog(d); });
    Image figure(module(), IDB_NOTICE, DialogLook::kKeyColour);
    struct Case {
        bool question;
        UINT message;
        WPARAM wParam;
        // The same values as IDOK, 1, and IDCANCEL, 2. Escape has to give 2 even in the
        // information box, whose only button is OK.
        int answer;
    } cases[] = {
        {true, WM_KEYDOWN, VK_ESCAPE, 2},
        {true, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 1},
        {true, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 2},
        {true, WM_KEYDOWN, VK_RETURN, 1},  // Yes has the focus
        {false, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 1},
        {false, WM_KEYDOWN, VK_ESCAPE, 2},
    };
    for (const Case& c : cases) {
        Answer answer{c.message, c.wParam};
        // Both boxes are built in each round, and the flag picks the one that is asked.
        QuestionBox question(*host.object(), &figure);
        InformationBox information(*host.object(), &figure);
        PopupBox& box = c.question ? static_cast<PopupBox&>(question) : information;
        EXPECT_EQ(askWith(box, answer, IDS_ABOUT_TO_SEND, c.question), c.answer)
            << (c.question ? "question " : "information ") << c.message << " " << c.wParam;
        EXPECT_TRUE(answer.box) << "no box came";
        EXPECT_EQ(box.window(), nullptr) << "the box forgets its window";
    }
}

TEST_F(ConfigureDialogTest, AMessageBoxGrowsToShowItsWholeText) {
    HostedDialog host([](HWND d) { return new ConfigureDialog(d); });
    Image figure(module(), IDB_NOTICE, DialogLook::kKeyColour);
    for (int id : {IDS_DIRECTX_UNAVAILABLE, IDS_DIRECTX_NOTICE, IDS_NOTHING_TO_LOSE}) {
        Answer answer{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)};
        InformationBox box(*host.object(), &figure);
        askWith(box, answer, id, false);
        char text[300] = {};
        // Read into a buffer of the same 300 bytes as in answerBox, so a longer text would be cut
        // at the same place in both and still compare equal.
        LoadStringA(module(), static_cast<UINT>(id), text, sizeof(text));
        EXPECT_EQ(answer.text, text);
        // What the text needs at the item's width in the box's font.
        HDC dc = GetDC(host.window());
        // The box is gone by now, so the font is taken from the host's dialog, which relies on the
        // two dialogs having the same one.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(host.window(), WM_GETFONT, 0, 0)));
        RECT need = {0, 0, answer.textItem.width, 0};
        // With DT_CALCRECT nothing is drawn: the width is kept, the lines are broken at words and
        // the bottom grows to the height needed. DT_NOPREFIX measures an ampersand as a character
        // and not as an underline mark.
        DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(host.window(), dc);
        EXPECT_GE(answer.textItem.height, need.bottom) << id << " is cut";
    }
}

// The cast holds just for a host made with createSettingsDialog; the hosts above make other kinds
// of dialog.
SettingsDialog* settingsOf(const HostedDialog& host) { return static_cast<SettingsDialog*>(host.object()); }

HWND listOf(SettingsDialog* dialog) { return dialog->currentPanel()->window(); }

// The options have consecutive ids from kFirstOption, and the walk ends at the first id without a
// control. An empty result means that the list has none at present.
std::vector<HWND> optionsOf(HWND list) {
    std::vector<HWND> options;
    for (int id = MuseumPanel::kFirstOption; HWND option = GetDlgItem(list, id); ++id) options.push_back(option);
    return options;
}

TEST_F(ConfigureDialogTest, AnUnknownTemplateIdChecksNothingAndIsWrittenBack) {
    // A number no painting of the museum has, so no option can stand for it. It must come through
    // apply unchanged and not be replaced by a default.
    SettingsStore::writeInt("TemplateId", 31999);
    HostedDialog host(createSettingsDialog);
    SettingsDialog* dialog = settingsOf(host);
    ASSERT_TRUE(dialog);
    const std::vector<HWND> options = optionsOf(listOf(dialog));
    ASSERT_EQ(options.size(), Museum::instance()->count());
    for (HWND option : options) EXPECT_EQ(SendMessageA(option, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    dialog->currentPanel()->apply();
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 31999);
    // The default of -1 tells a stored 0 from a value that was never written, so this also shows
    // that apply wrote the setting.
    EXPECT_EQ(SettingsStore::readInt("FullScreen", -1), 0);
}

TEST_F(ConfigureDialogTest, AChoiceIsKeptByCatalogNumberAcrossARebuiltMuseum) {
    SettingsStore::writeInt("TemplateId", 42);
    HostedDialog host(createSettingsDialog);
    SettingsDialog* dialog = settingsOf(host);
    auto* list = static_cast<MuseumPanel*>(dialog->currentPanel());
    HWND option44 = nullptr;
    for (HWND option : optionsOf(list->window())) {
        char title[64] = {};
        GetWindowTextA(option, title, sizeof(title));
        // An option carries no catalog number the test could read, so it is found by its title.
        if (std::strcmp(title, Museum::instance()->find(44)->title()) == 0) option44 = option;
        if (std::strcmp(title, Museum::instance()->find(42)->title()) == 0)
            EXPECT_EQ(SendMessageA(option, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
    ASSERT_TRUE(option44);
    // BM_CLICK makes the button notify its parent as a real click does, so the choice travels the
    // same way as a user's.
    SendMessageA(option44, BM_CLICK, 0, 0);
    EXPECT_EQ(list->selectedId(), 44u);

    // The card shows a painting; hiding the page forgets the card's entry and the options.
    list->preview().setTemplate(Museum::instance()->find(42));
    list->preview().show(true);
    EXPECT_TRUE(list->preview().hasPicture());
    list->show(false);
    EXPECT_FALSE(list->preview().isVisible());
    EXPECT_FALSE(list->preview().hasTemplate());
    EXPECT_TRUE(optionsOf(list->window()).empty());

    // The museum goes and comes back (a save in the editor does that): the list is rebuilt from it.
    Museum::release();
    list->show(true);
    dialog->layout();
    const std::vector<HWND> rebuilt = optionsOf(list->window());
    EXPECT_EQ(rebuilt.size(), Museum::instance()->count());
    // The old option windows are gone, so the choice can have survived only as the number 44.
    // Counting the checks also catches a rebuilt list that marks 42, the stored choice, as well.
    int checked = 0;
    for (HWND option : rebuilt) checked += SendMessageA(option, BM_GETCHECK, 0, 0) == BST_CHECKED;
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(list->selectedId(), 44u);
    dialog->currentPanel()->apply();
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 44);
}

TEST_F(ConfigureDialogTest, TheHeaderTakesAnEditionWithPercentSignsAtEveryLayout) {
    edition = "100% %s%d";
    ProductInfo::setSource(chosenProduct);
    HostedDialog host(createSettingsDialog);
    SettingsDialog* dialog = settingsOf(host);
    HWND header = GetDlgItem(listOf(dialog), IDC_MUSEUM_HEADER);
    // The percent signs must come out as they went in. Had the edition been used as a format, %s
    // and %d would have been replaced.
    const char* expected = "Welcome to 100% %s%d edition of the museum of Tilbex!";
    // The first pass reads what the layout at creation wrote, the next two what a further layout
    // left. A header made from its own earlier text would differ from the second pass on.
    for (int layout = 0; layout < 3; ++layout) {
        char text[320] = {};
        GetWindowTextA(header, text, sizeof(text));
        EXPECT_STREQ(text, expected) << "layout " << layout;
        dialog->layout();
    }
}

// A pattern that paints its buffer white and ends after a few frames,
// noting the colour of the buffer when each run starts.
class WhitePattern : public Pattern {
public:
    WhitePattern(Template* source, Buffer& buffer, std::vector<uint32_t>& starts)
        : source_(source), buffer_(buffer), starts_(starts) {}
    int paint() override {
        ScopedLock lock(buffer_);
        const PixelLock& p = lock.pixels();
        // Goes row by row with the pitch, which can be larger than the 4 bytes a pixel times the
        // width.
        for (int32_t y = 0; y < p.height; ++y) std::memset(p.bits + y * p.pitch, 0xFF, size_t(p.width) * 4);
        return 1;
    }
    // Looks at the first pixel before the run has painted, then counts: the calls give 1, 2 and 3
    // with true and 4 with false, which ends the run. After restart the count is 0 again and the
    // next call notes a new colour.
    bool advance() override {
        if (frame_ == 0) {
            ScopedLock lock(buffer_);
            uint32_t pixel = 0;
            if (lock.pixels().bits) std::memcpy(&pixel, lock.pixels().bits, 4);
            starts_.push_back(pixel & 0xFFFFFF);
        }
        return ++frame_ <= 3;
    }
    void restart() override { frame_ = 0; }
    Template* sourceTemplate() const override { return source_; }

private:
    Template* source_;
    Buffer& buffer_;
    // Belongs to the template, so the notes of several runs, or of several patterns, gather in one
    // list and are still there when a pattern is gone.
    std::vector<uint32_t>& starts_;
    uint32_t frame_ = 0;
};

class WhiteTemplate : public FakeTemplate {
public:
    WhiteTemplate() : FakeTemplate(77, "White", true, 3, 1.0, 1, "four frames") {}
    Pattern* createPattern(Buffer& buffer) override { return new WhitePattern(this, buffer, starts); }
    std::vector<uint32_t> starts;
};

TEST_F(ConfigureDialogTest, TheCardLoopsAPaintingFromBlackAndShowsPlaylistsWithoutPicture) {
    HostedDialog host(createSettingsDialog);
    auto* list = static_cast<MuseumPanel*>(settingsOf(host)->currentPanel());
    PreviewPanel& card = list->preview();
    WhiteTemplate white;
    card.setTemplate(&white);
    ASSERT_TRUE(card.hasPicture());
    card.show(true);
    pump(400);
    // Hiding makes the card drop its pointer to white, which is checked below. This matters
    // because white is declared after the host and so is destroyed before the card.
    card.show(false);
    ASSERT_GE(white.starts.size(), 3u) << "the painting did not loop";
    // A run leaves the thumbnail at 0xFFFFFF, so a 0 at the start of the second and third shows
    // that it was cleared in between.
    for (uint32_t colour : white.starts) EXPECT_EQ(colour, 0u) << "a run started on a painted thumbnail";
    EXPECT_FALSE(card.hasTemplate());

    // A playlist: its texts only.
    card.setTemplate(Museum::instance()->find(0));
    EXPECT_TRUE(card.hasTemplate());
    EXPECT_FALSE(card.hasPicture());
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(card.window(), IDC_PREVIEW_PICTURE)));
    card.setTemplate(nullptr);
    EXPECT_FALSE(card.isVisible());
}

// A user's painting numbered below 16: the museum lists it, disabled.
std::string disabledScript;
bool disabledScriptPath(std::string& path) {
    path = disabledScript;
    return true;
}

TEST_F(ConfigureDialogTest, ACardOpensOverAPaintingAndNeverOverADisabledOne) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof(folder), folder);
    disabledScript = std::string(folder) + "TilbexDisabled.tbs";
    FILE* file = std::fopen(disabledScript.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs("catalog# 5\ntitle Too early\n", file);
    std::fclose(file);
    // The script is on disk before the old museum is released and the source set. The dialog made
    // next builds its list from a new museum, which then finds the file.
    Museum::release();
    Museum::setUserScriptPathSource(disabledScriptPath);

    HostedDialog host(createSettingsDialog);
    auto* list = static_cast<MuseumPanel*>(settingsOf(host)->currentPanel());
    HWND disabled = nullptr, painting = nullptr;
    for (HWND option : optionsOf(list->window())) {
        const LONG style = GetWindowLongA(option, GWL_STYLE);
        char title[64] = {};
        GetWindowTextA(option, title, sizeof(title));
        if (std::strcmp(title, "Too early") == 0) disabled = option;
        if (std::strcmp(title, Museum::instance()->find(42)->title()) == 0) painting = option;
        if (option == disabled) {
            EXPECT_TRUE(style & WS_DISABLED);
            // The kind of a button is a number in the low bits and not a flag, so it is masked out
            // and compared whole.
            EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
        }
    }
    ASSERT_TRUE(disabled && painting);
    // Moves the real pointer as well as sending the message, so that both agree on where it is.
    // The system gives a disabled window no mouse input; sending straight to the option reaches it
    // all the same. The pump leaves 300 ms for timers before the card is judged.
    auto restOn = [&](HWND option) {
        RECT r;
        GetWindowRect(option, &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // What the option's window gets when the pointer moves onto it.
        SendMessageA(option, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
        pump(300);
    };
    restOn(painting);
    EXPECT_TRUE(list->preview().isVisible());
    EXPECT_EQ(list->preview().catalogNumber(), 42u);
    restOn(disabled);
    EXPECT_FALSE(list->preview().isVisible()) << "the card stayed open over a disabled painting";
    restOn(disabled);
    EXPECT_FALSE(list->preview().isVisible()) << "a disabled painting opened the card";

    // The pointer is taken off the list and the source removed before the file is deleted.
    // TearDown then releases the museum that still holds the script's entry.
    SetCursorPos(0, 0);
    Museum::setUserScriptPathSource(nullptr);
    DeleteFileA(disabledScript.c_str());
}

// Takes the place of the dialog objects, so the windows show what the templates in the resources
// say and nothing that code has changed later.
INT_PTR CALLBACK quietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ConfigureDialogTest, TheDialogsOfTheInterfaceCarryTheirItems) {
    struct Item {
        int id;
        const char* className;
        DWORD kind;  // the style bits of the item's kind
        bool visible;
    };
    struct Case {
        int dialog;
        // A page with the child style cannot be created without a parent, so these rows get the
        // configuration dialog made below.
        bool child;
        std::vector<Item> items;
    } cases[] = {
        {IDD_CONFIGURE, false, {{IDC_LOGO, "Static", SS_OWNERDRAW, true}, {IDC_SAVE, "Button", BS_OWNERDRAW, true},
                                {IDC_CLOSE, "Button", BS_OWNERDRAW, true}}},
        {IDD_DEFAULT_PAGE, true, {}},
        {IDD_INFORMATION, false, {{IDC_POPUP_ICON, "Static", SS_OWNERDRAW, false}, {IDOK, "Button", BS_OWNERDRAW, true},
                                  {IDC_POPUP_TEXT, "Static", SS_LEFT, true}}},
        {IDD_QUESTION, false, {{IDC_POPUP_ICON, "Static", SS_OWNERDRAW, false}, {IDOK, "Button", BS_OWNERDRAW, true},
                               {IDCANCEL, "Button", BS_OWNERDRAW, true}, {IDC_POPUP_TEXT, "Static", SS_LEFT, true}}},
        {IDD_MUSEUM_PANEL, true, {{IDC_MUSEUM_HEADER, "Static", SS_CENTER, true}}},
        {IDD_CONTROL_STRIP, true, {{IDC_ABOUT, "Button", BS_OWNERDRAW, true}, {IDC_CREATE, "Button", BS_OWNERDRAW, false},
                                   {IDC_MUSEUM, "Button", BS_OWNERDRAW, false},
                                   {IDC_FULL_SCREEN, "Button", BS_OWNERDRAW, true},
                                   {IDC_DIRECTX, "Button", BS_OWNERDRAW, true}}},
        {IDD_PREVIEW, false, {{IDC_PREVIEW_PICTURE, "Static", SS_OWNERDRAW, true}}},
    };
    HWND parent = CreateDialogParamA(module(), MAKEINTRESOURCEA(IDD_CONFIGURE), nullptr, quietProc, 0);
    ASSERT_TRUE(parent);
    for (const Case& c : cases) {
        HWND dialog = CreateDialogParamA(module(), MAKEINTRESOURCEA(c.dialog), c.child ? parent : nullptr, quietProc, 0);
        ASSERT_TRUE(dialog) << c.dialog;
        const LONG style = GetWindowLongA(dialog, GWL_STYLE);
        EXPECT_FALSE(style & WS_VISIBLE) << c.dialog << " is made hidden";
        EXPECT_EQ((style & WS_CHILD) != 0, c.child) << c.dialog;
        // Lets Tab and the arrow keys go into the page's own items; without this style the dialog
        // would treat the page as a single item.
        if (c.child) EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) << c.dialog;
        if (c.dialog == IDD_PREVIEW) EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
        for (const Item& item : c.items) {
            HWND control = GetDlgItem(dialog, item.id);
            ASSERT_TRUE(control) << c.dialog << "/" << item.id;
            char className[32] = {};
            GetClassNameA(control, className, sizeof(className));
            EXPECT_STRCASEEQ(className, item.className) << c.dialog << "/" << item.id;
            const LONG controlStyle = GetWindowLongA(control, GWL_STYLE);
            // Buttons and statics keep their kind in masks of different width. SS_LEFT is 0, so it
            // can be recognized just by masking and comparing, not by testing a bit.
            const DWORD typeMask = std::strcmp(item.className, "Button") == 0 ? BS_TYPEMASK : SS_TYPEMASK;
            EXPECT_EQ(DWORD(controlStyle) & typeMask, item.kind) << c.dialog << "/" << item.id;
            // Reads the item's own style bit. IsWindowVisible would be false for all items here,
            // because the dialogs around them are hidden.
            EXPECT_EQ((controlStyle & WS_VISIBLE) != 0, item.visible) << c.dialog << "/" << item.id;
        }
        DestroyWindow(dialog);
    }
    DestroyWindow(parent);
}

TEST_F(ConfigureDialogTest, TheModuleCarriesNoManifestSoControlsKeepTheirColours) {
    // A manifest asking for the themed common controls would make buttons ignore text colours.
    EXPECT_EQ(FindResourceA(module(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)), nullptr);
}

}  // namespace
