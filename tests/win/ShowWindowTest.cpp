// The show's window procedure (ScreenSaverProc, over the library's default
// one) in a window of its own, as the module's show runs it.
#include <windows.h>
#include <scrnsave.h>

#include <gtest/gtest.h>

#include "collection/win/ModuleScripts.h"
#include "settings/SettingsStore.h"
#include "tests/win/TestSettings.h"

namespace {

class ShowWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSettings::install();
        TestSettings::forget();
        ModuleScripts::install(GetModuleHandleA(nullptr));
        SettingsStore::writeInt("FullScreen", 1);
        SettingsStore::writeInt("TemplateId", 41);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ScreenSaverProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TilbexShowWindowTest";
        RegisterClassA(&windowClass);
    }
    void TearDown() override {
        // The show's end quits the thread's message loop: that quit is not
        // for the tests that follow.
        MSG message;
        while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        TestSettings::forget();
    }
};

// The show's timer (its id, as ScreenSaverProc sets it).
constexpr UINT_PTR kShowTimer = 1;

TEST_F(ShowWindowTest, StartsThePaintingOnceItsFirstPictureIsUpWithoutWaitingForTheTimer) {
    HWND window = CreateWindowExA(0, "TilbexShowWindowTest", "Show", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // No tick of the timer comes here: what starts the painting is the show's own doing.
    KillTimer(window, kShowTimer);
    UpdateWindow(window);  // the first picture: the placeholder
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    // What the show asked for after it: a step that starts the painting's
    // compilation and asks for the window to be painted anew.
    MSG message;
    while (PeekMessageA(&message, window, 0, 0, PM_REMOVE) && message.message != WM_PAINT) DispatchMessageA(&message);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    DestroyWindow(window);
}

}  // namespace
