// The script panel and the live preview in this process: the accessors from
// the compile thread's side, served while the panel's thread pumps and
// failing after 100 ms while it does not; the notes and the mark; the
// preview's compilations on the panel's text.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "collection/win/ModuleScripts.h"
#include "script/CompileError.h"
#include "script/ErrorMessage.h"
#include "ui/TextDigest.h"
#include "ui/win/LivePreview.h"
#include "ui/win/RootPanel.h"
#include "ui/win/ScriptPanel.h"

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

// Serves this thread's messages until done() holds or the limit, 20 seconds by default, has
// passed. It returns in both cases without saying which, so callers check the outcome themselves.
// The unsigned subtraction stays right when the tick count wraps to zero.
void pumpUntil(const std::function<bool()>& done, DWORD limit = 20000) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < limit) {
        MSG message;
        // Besides taking posted messages, PeekMessageA delivers those that other threads have sent
        // to this thread's windows. That is how requests from a compile thread get their answers
        // here.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(2);
    }
}

// Pumps for a fixed time. It runs under the default limit of pumpUntil, so a wait of more than 20
// seconds would be cut short.
void pump(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    pumpUntil([&] { return GetTickCount() - start >= milliseconds; });
}

// A plain top-level window as the owner of the panels under test.
class HostRoot : public RootPanel {
public:
    HostRoot() {
        // The system's STATIC class needs no registration of a window class or procedure.
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 320, nullptr, nullptr, module(),
                                  nullptr);
    }
    ~HostRoot() override { DestroyWindow(window_); }
    void layout() override {}
    HWND window() const override { return window_; }
    HINSTANCE moduleHandle() const override { return module(); }

private:
    HWND window_ = nullptr;
};

struct ScriptPanelTest : ::testing::Test {
    void SetUp() override { ModuleScripts::install(module()); }
    // Declared before the panel, which is built on it. Members are destroyed in reverse order, so
    // the panel goes while the host's window still exists.
    HostRoot host;
    ScriptPanel panel{host, 256};
};

TEST_F(ScriptPanelTest, AccessorsOnThePanelsThread) {
    ASSERT_NE(panel.edit(), nullptr);
    EXPECT_EQ(SendMessageA(panel.edit(), EM_GETLIMITTEXT, 0, 0), 65535) << "the museum's limit, not the default";
    EXPECT_EQ(panel.textDigest(), 0u);
    ASSERT_TRUE(panel.setText("abc"));
    EXPECT_EQ(panel.textDigest(), 1366u);
    EXPECT_EQ(panel.textLength(), 3u);
    EXPECT_TRUE(panel.textEquals("abc"));
    // A longer text that merely begins with the panel's text is not equal to it.
    EXPECT_FALSE(panel.textEquals("abcd"));
    char small[3];
    // Three bytes hold two characters and the terminator: the text is cut to "ab" and the call
    // still succeeds.
    EXPECT_TRUE(panel.getText(small, sizeof small));
    EXPECT_STREQ(small, "ab");
    std::string text;
    EXPECT_TRUE(panel.fetchText(text));
    EXPECT_EQ(text, "abc");
    panel.setModified(true);
    EXPECT_TRUE(panel.isModified());
    panel.setModified(false);
    EXPECT_FALSE(panel.isModified());
    // Text set by the program, as above, does not count as typing; the WM_CHAR sent next does.
    EXPECT_FALSE(panel.typedRecently());
    SendMessageA(panel.edit(), WM_CHAR, 'x', 0);
    EXPECT_TRUE(panel.typedRecently()) << "an editing key";
}

TEST_F(ScriptPanelTest, AnotherThreadIsServedWhileThePanelPumpsAndFailsSoonWhileItDoesNot) {
    panel.setText("abc");
    // The starting values 7 and true differ from the results expected later, so a request that
    // wrote nothing would show.
    std::atomic<uint32_t> digest{7};
    std::atomic<bool> fetched{true};
    std::atomic<bool> done{false};
    std::thread served([&] {
        digest = panel.textDigest();
        done = true;
    });
    // Pumping has to come before the join. A thread blocked in join() serves no messages, and the
    // request would fail.
    pumpUntil([&] { return done.load(); });
    served.join();
    EXPECT_EQ(digest.load(), 1366u);

    done = false;
    // A plain variable is enough, because it is read only after the join, which orders the
    // thread's write before the read.
    DWORD took = 0;
    std::thread refused([&] {
        const DWORD start = GetTickCount();
        std::string text = "old";
        fetched = panel.fetchText(text);
        digest = panel.textDigest();
        took = GetTickCount() - start;
        done = true;
    });
    // Long enough to outlast both requests of the other thread, about 100 ms each and so some 200
    // ms together.
    Sleep(600);  // this thread serves nothing meanwhile
    refused.join();
    EXPECT_FALSE(fetched.load());
    EXPECT_EQ(digest.load(), 0u) << "a failed request answers 0";
    EXPECT_LT(took, 600u) << "each request gave up after about 100 ms";
}

TEST_F(ScriptPanelTest, NotesAreCopiedWithinTheirBufferAndTheErrorIsWordedAndMarked) {
    panel.setText("catalog# 5\r\ntitle T\r\npaint frobnicate\r\nend\r\n");
    CompileError error;
    error.code = 8707;
    error.line = 3;
    std::strcpy(error.word, "frobnicate");
    panel.showError(&error);
    // Gives messages a turn before the notes and the mark are read.
    pump(50);
    EXPECT_EQ(std::string(panel.notesText()), wordError(error));
    EXPECT_EQ(panel.markedLine(), 3);

    const std::string longText(2000, 'n');
    panel.setNotes(longText.c_str());
    // One place of the buffer is kept for the terminator, and the rest of the 2000 characters is
    // dropped.
    EXPECT_EQ(std::string(panel.notesText()), longText.substr(0, ScriptPanel::kNotesSize - 1));

    panel.showError(nullptr);
    pump(50);
    EXPECT_STREQ(panel.notesText(), "");
    EXPECT_EQ(panel.markedLine(), 0);
    CompileError noLine;
    noLine.code = 8707;
    // Has the same code as the error above but no line set, which is the only difference that
    // matters here.
    panel.showError(&noLine);
    pump(50);
    EXPECT_STREQ(panel.notesText(), "") << "an error without a line shows nothing";

    panel.markLine(99);
    pump(50);
    EXPECT_EQ(panel.markedLine(), 0) << "no such line";
}

// Puts a text on the clipboard, as another program's copy would.
bool putOnClipboard(const std::string& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool put = false;
    if (memory) {
        std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        put = SetClipboardData(CF_TEXT, memory) != nullptr;
        if (!put) GlobalFree(memory);
    }
    CloseClipboard();
    return put;
}

TEST_F(ScriptPanelTest, APastePastTheLimitSaysInTheNotesWhereItWasCut) {
    // A script of the museum's limit less 10 bytes, then a paste of 50: it
    // is cut after "paint 1", on the line after the script's last one.
    std::string text = "catalog# new\r\ntitle Long\r\n";
    int lines = 3;
    while (text.size() + 64 < ScriptPanel::kTextLimit - 10) text += "# " + std::string(60, '-') + "\r\n", ++lines;
    text += std::string(ScriptPanel::kTextLimit - 10 - text.size(), '-');
    ASSERT_TRUE(panel.setText(text.c_str()));
    SendMessageA(panel.edit(), EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
    ASSERT_TRUE(putOnClipboard("\r\npaint 1\r\npause 20\r\nend\r\nscene 1\r\nshow 9\r\nend\r\n"));
    SendMessageA(panel.edit(), WM_PASTE, 0, 0);
    pumpUntil([&] { return panel.cutAtLine() != 0; }, 2000);
    EXPECT_EQ(panel.textLength(), ScriptPanel::kTextLimit) << "what fits is taken";
    const std::string cut = "past line " + std::to_string(lines + 1) + " was cut off";
    EXPECT_EQ(panel.cutAtLine(), lines + 1);
    EXPECT_NE(std::strstr(panel.notesText(), cut.c_str()), nullptr) << panel.notesText();

    // A compilation's outcome keeps the notice: a painting clears only the error part.
    CompileError error;
    error.code = 8707;
    error.line = 5;
    std::strcpy(error.word, "2");
    ASSERT_TRUE(panel.showError(&error));
    pump(50);
    EXPECT_NE(std::strstr(panel.notesText(), "Error in line 5"), nullptr) << panel.notesText();
    EXPECT_NE(std::strstr(panel.notesText(), cut.c_str()), nullptr) << panel.notesText();
    ASSERT_TRUE(panel.showError(nullptr));
    pump(50);
    EXPECT_NE(std::strstr(panel.notesText(), cut.c_str()), nullptr) << panel.notesText();

    // The next edit that fits ends the notice; the next outcome clears the strip.
    SendMessageA(panel.edit(), WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(panel.cutAtLine(), 0);
    ASSERT_TRUE(panel.showError(nullptr));
    pump(50);
    EXPECT_STREQ(panel.notesText(), "");
}

TEST_F(ScriptPanelTest, ThePreviewCompilesThePanelsTextAndLosesNoChangeWhileThePanelIsBusy) {
    HWND picture = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 280,
                                   280, host.window(), nullptr, module(), nullptr);
    panel.setText("catalog# 501\r\ntitle First\r\npaint 1\r\ncolor red\r\npause 20\r\nend\r\n");
    LivePreview preview(panel, picture);
    // The text was in the panel before the preview was made, so the first compilation needs no
    // request.
    pumpUntil([&] { return preview.compilations() == 1; });
    ASSERT_EQ(preview.compilations(), 1u);
    uint32_t number = 0;
    EXPECT_TRUE(preview.compiledCatalogNumber(number));
    EXPECT_EQ(number, 501u);
    EXPECT_TRUE(preview.tick());

    // A change, then a dialog's thread that serves nothing for a while: the
    // compile thread's requests time out, and the change compiles later.
    const char second[] = "catalog# 502\r\ntitle Second\r\npaint 1\r\ncolor blue\r\npause 20\r\nend\r\n";
    panel.setText(second);
    Sleep(700);
    // Exactly one more compilation is expected: the requests that timed out during the sleep
    // neither lose the change nor count as compilations.
    pumpUntil([&] { return preview.compilations() == 2; });
    EXPECT_TRUE(preview.compiledCatalogNumber(number));
    EXPECT_EQ(number, 502u);
    // This text has already been compiled, so its number is known for its digest.
    EXPECT_EQ(preview.catalogNumberFor(textDigest(second)), 502u);
    EXPECT_STREQ(panel.notesText(), "");

    // Saved within the pause: the dialog's thread waits for a compilation of
    // exactly that text, serving the compile thread's requests meanwhile.
    const char third[] = "catalog# 504\r\ntitle Third\r\npaint 1\r\npause 20\r\nend\r\n";
    panel.setText(third);
    // A space and a backspace leave the text as it was but count as typing, which puts the panel
    // into the pause that follows a key.
    SendMessageA(panel.edit(), WM_CHAR, ' ', 0);
    SendMessageA(panel.edit(), WM_CHAR, VK_BACK, 0);
    ASSERT_TRUE(panel.typedRecently());
    // Called without pumping first: the call has to bring about the third compilation itself.
    EXPECT_EQ(preview.catalogNumberFor(textDigest(third)), 504u);

    panel.setText("catalog# 503\r\npaint 1\r\npause 2\r\nend\r\n");
    preview.requestRecompile();
    // Failed compilations count too: 501, 502 and 504 made three, and this text without a title
    // makes the fourth.
    pumpUntil([&] { return preview.compilations() == 4; });
    pump(50);
    EXPECT_STREQ(panel.notesText(), "This script has invalid or missed passport");
    EXPECT_EQ(panel.markedLine(), 0);
    // The preview is shut down before the window it was given is destroyed.
    preview.shutdown();
    DestroyWindow(picture);
}

TEST_F(ScriptPanelTest, AnErrorFoundWhileThePanelIsBusyReachesTheNotesLater) {
    HWND picture = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 280,
                                   280, host.window(), nullptr, module(), nullptr);
    // Attractors up to the museum's limit, and an error after them: it is
    // found once every map is built.
    const std::string attractor =
        "attractor 3\r\nenergy 1 1 1\r\nfrequency 1 1 1\r\nphase 0 0 0\r\nquality 1 1 1\r\n"
        "divergence harmonic\r\nangle 0\r\nfocus 0 0\r\noffset 0 0\r\nperiod 10 10\r\n"
        "sub-period 20 20\r\ndistortion 1 1\r\nsaturation 1\r\n";
    std::string heavy = "catalog# 505\r\ntitle Heavy\r\npaint 1\r\n";
    while (heavy.size() + attractor.size() + 40 < 65535) heavy += attractor;
    // The loop above leaves 40 bytes free and these closing lines take 28, so the whole text stays
    // below 65535 bytes and the edit control does not cut off the error.
    heavy += "paint frobnicate\r\nend\r\nend\r\n";
    panel.setText(heavy.c_str());
    LivePreview preview(panel, picture);
    pump(400);  // the first poll has the text; the compilation runs
    Sleep(3000);  // and ends while this thread serves nothing
    // The error was found while nobody answered, so it can appear only if it is delivered once
    // pumping resumes.
    pumpUntil([&] { return panel.notesText()[0] != '\0'; });
    EXPECT_NE(std::string(panel.notesText()).find("frobnicate"), std::string::npos) << panel.notesText();
    // The first three lines are the heading, so the mark must lie beyond them, among or after the
    // attractors.
    EXPECT_GT(panel.markedLine(), 3);
    preview.shutdown();
    DestroyWindow(picture);
}

}  // namespace
