#pragma once
#include <windows.h>

#include <memory>

class FormData;
struct IWebBrowser2;

// A window of the system's web browser, through its automation object:
// without tool bar, menu bar, address bar and status bar, of a given size,
// centred on the screen, with the given caption and the screen saver's icon.
// It stays hidden until `show`. When the browser object cannot be had the
// box has no browser and every operation does nothing.
class BrowserBox {
public:
    BrowserBox(const char* title, int width, int height, bool resizable);
    virtual ~BrowserBox();
    BrowserBox(const BrowserBox&) = delete;
    BrowserBox& operator=(const BrowserBox&) = delete;

    // Opens `address` (in the system's ANSI code page) without history or
    // cache; with a form, posts it URL-encoded. False without a browser or
    // when the browser refuses the address.
    bool navigate(const char* address, const FormData* form = nullptr);
    // Shows or hides the window; showing also sets its caption and icons and
    // brings it to the foreground.
    void show(bool visible);
    // Whether the browser's window exists and is visible; false once the user
    // has closed it.
    bool isVisible() const;

    bool hasBrowser() const { return browser != nullptr; }
    // The browser's top-level window, or null.
    HWND window() const;

    // Makes the browser object; the default asks COM for the system's one.
    // Tests put in one that fails. Null restores the default.
    using Creator = IWebBrowser2* (*)();
    static void setCreator(Creator creator);

    // The extra header of a posted form.
    static constexpr const char* kFormHeader = "Content-type: application/x-www-form-urlencoded\r\n";
    // Open in a new window, no history, no reading from and no writing to the cache.
    static constexpr long kNavigateFlags = 1 + 2 + 4 + 8;

private:
    IWebBrowser2* browser = nullptr;
    std::unique_ptr<char[]> title;
    HICON smallIcon = nullptr;
    HICON largeIcon = nullptr;
};
