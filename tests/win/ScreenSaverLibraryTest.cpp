/*
 * Checks the area the show has to cover and the DPI awareness of its process, comparing both with
 * what user32 itself reports. The awareness belongs to the whole process and stays set once the
 * second test has raised it.
 */
#include "programs/scr/ScreenSaverLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenSaverLibrary, CoversTheWholeVirtualScreen) {
    RECT screen = ScreenSaverLibrary::virtualScreen();
    EXPECT_EQ(screen.right - screen.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(screen.bottom - screen.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_GE(screen.right - screen.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(screen.bottom - screen.top, GetSystemMetrics(SM_CYSCREEN));
}

TEST(ScreenSaverLibrary, MakesTheShowAwareOfEachMonitorsScale) {
    EXPECT_GE(ScreenSaverLibrary::makeDpiAware(), 2);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    using GetContext = HANDLE(WINAPI*)();
    using GetAwareness = int(WINAPI*)(HANDLE);
    // Both functions are looked up at run time because older Windows lacks them, and a direct
    // import would keep the test program from loading there. The null checks have to come before
    // the first call.
    auto getContext =
        reinterpret_cast<GetContext>(reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto getAwareness = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_NE(getContext, nullptr);
    ASSERT_NE(getAwareness, nullptr);
    EXPECT_EQ(getAwareness(getContext()), 2);  // DPI_AWARENESS_PER_MONITOR_AWARE
    // Asking again keeps the level; so does the dialog's system awareness,
    // which never lowers one already set.
    EXPECT_GE(ScreenSaverLibrary::makeDpiAware(), 2);
    EXPECT_EQ(ScreenSaverLibrary::makeSystemDpiAware(), 2);
    EXPECT_EQ(getAwareness(getContext()), 2);
}

}  // namespace
