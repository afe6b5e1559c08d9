// The browser box with the system's browser object. Under Wine the object is
// made and answers, but draws nothing and its process outlives the test: the
// test command runs these tests last and ends the Wine session after them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ui/FormData.h"
#include "ui/win/BrowserBox.h"
#include "ui/win/ModulePage.h"

namespace {

// Stands in for the creator of the browser object and yields none, so a box can be tried where the
// system has no browser to give.
IWebBrowser2* noBrowser() { return nullptr; }

// Waits up to `seconds` for `done`, serving the thread's messages meanwhile.
template <typename Done>
bool waitFor(Done done, int seconds) {
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: a start of
    // 0xFFFFFFF0 and a present 0x10 give 32 ms.
    for (DWORD start = GetTickCount(); GetTickCount() - start < DWORD(seconds) * 1000;) {
        // Asked before any message is served, so a condition that already holds costs no wait.
        if (done()) return true;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        // Gives up the processor between rounds; the condition is looked at about every 20 ms.
        Sleep(20);
    }
    // The condition may have come true in the last round, after it was last asked; with 0 seconds
    // this is the only look.
    return done();
}

// The res address of a page kept as a resource in the running test program, made from the
// program's full path and the page's name.
std::string address(const char* page) {
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    return std::string("res://") + module + "/" + page;
}

TEST(BrowserBoxWithoutBrowser, DoesNothing) {
    // The creator is shared by all boxes of the process, so it has to be set before the box is
    // made.
    BrowserBox::setCreator(noBrowser);
    {
        BrowserBox box("About Museum of Tilbex", 320, 180, false);
        EXPECT_FALSE(box.hasBrowser());
        EXPECT_EQ(box.window(), nullptr);
        EXPECT_FALSE(box.navigate(address("about.html").c_str()));
        FormData form(10);
        form.addText("a", "b");
        EXPECT_FALSE(box.navigate("https://www.example.org/", &form));
        box.show(true);
        EXPECT_FALSE(box.isVisible());
    }
    // Outside the inner block, so the box is gone before the creator is reset; the tests below
    // need a real browser again.
    BrowserBox::setCreator(nullptr);
}

TEST(BrowserBox, IsSizedCentredTitledAndClosedWithItsOwner) {
    // Kept outside the block: the handle is looked at again after the box has been destroyed.
    HWND window = nullptr;
    {
        BrowserBox box("Tilbex Script Reference", 620, 460, true);
        ASSERT_TRUE(box.hasBrowser()) << "the system's browser object cannot be made";
        window = box.window();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(box.isVisible()) << "a new box stays hidden until it is shown";

        RECT frame;
        GetWindowRect(window, &frame);
        EXPECT_EQ(frame.right - frame.left, 620);
        EXPECT_EQ(frame.bottom - frame.top, 460);
        // Centred by halving what the box leaves free: an area 1024 wide gives (1024 - 620) / 2 =
        // 202.
        EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXFULLSCREEN) - 620) / 2);
        EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYFULLSCREEN) - 460) / 2);

        EXPECT_TRUE(box.navigate(address("script.html").c_str()));
        box.show(true);
        EXPECT_TRUE(waitFor([&] { return box.isVisible(); }, 5));
        char caption[64] = {};
        GetWindowTextA(window, caption, sizeof caption);
        EXPECT_STREQ(caption, "Tilbex Script Reference");
        EXPECT_TRUE(IsWindowVisible(window));

        box.show(false);
        EXPECT_FALSE(box.isVisible());
        // Shown again so that the box is destroyed while visible, which is the case the wait below
        // is about.
        box.show(true);
    }
    // A visible box is told to quit: its window goes.
    EXPECT_TRUE(waitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 10));
}

TEST(BrowserBox, NotResizableAndPostingAForm) {
    BrowserBox box("Uploading...", 300, 200, false);
    ASSERT_TRUE(box.hasBrowser());
    EXPECT_FALSE(GetWindowLongA(box.window(), GWL_STYLE) & WS_THICKFRAME);
    FormData form(100);
    form.addText("script", "Catalog# 7");
    // Nothing answers here; the browser takes the request all the same.
    EXPECT_TRUE(box.navigate("http://127.0.0.1:9/", &form));
}

TEST(BrowserBox, ClosedByTheUserIsNotVisibleAndIsNotClosedAgain) {
    BrowserBox box("About Museum of Tilbex", 320, 180, false);
    ASSERT_TRUE(box.hasBrowser());
    HWND window = box.window();
    box.show(true);
    ASSERT_TRUE(waitFor([&] { return box.isVisible(); }, 5));
    // Posted, not sent: the close is handled only when waitFor serves the messages. The box's
    // destructor then runs on a window the user has closed.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !box.isVisible(); }, 10));
}

TEST(BrowserModulePage, ReusesAVisibleBoxAndMakesANewOneOnceTheUserClosedIt) {
    std::unique_ptr<BrowserBox> box;
    HMODULE module = GetModuleHandleA(nullptr);
    ASSERT_EQ(openModulePage(box, module, ModulePage::kAbout), PageOpened::InBrowserBox);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    HWND window = box->window();
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "About Museum of Tilbex");
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.right - frame.left, 320);
    EXPECT_EQ(frame.bottom - frame.top, 180);
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME);

    // The same object must still be there after the second call; a replacement would show as
    // another address.
    const BrowserBox* first = box.get();
    EXPECT_EQ(openModulePage(box, module, ModulePage::kAbout), PageOpened::InBrowserBox);
    EXPECT_EQ(box.get(), first);

    // The closed box still sits in the pointer, so the next call has to judge it by its
    // visibility. The old handle is of no use after this; the checks below ask the box for its
    // window anew.
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !box->isVisible(); }, 10));
    EXPECT_EQ(openModulePage(box, module, ModulePage::kScriptReference), PageOpened::InBrowserBox);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    GetWindowTextA(box->window(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Tilbex Script Reference");
    EXPECT_TRUE(GetWindowLongA(box->window(), GWL_STYLE) & WS_THICKFRAME);
}

}  // namespace
