/*
 * Drives a web browser window through its COM automation object. The constructor starts COM, gets
 * the object from the replaceable creator and sets up the window; navigate then loads a page,
 * posting a form if one is given, and show reveals the window with its caption and icons. The
 * operations check for a missing browser first, so a box whose creation failed can still be used
 * and does nothing. The destructor closes a window that is still visible and gives the object
 * back.
 */
#include "ui/win/BrowserBox.h"

#include <exdisp.h>
#include <oleauto.h>

#include <cstring>

#include "resources/resource.h"
#include "ui/FormData.h"
#include "ui/win/Com.h"

namespace {

// The browser's server process of a window the user has just closed may
// still be ending, and then refuses the new object for a moment: try again
// for a short while, unless the system has no such browser at all.
constexpr DWORD kCreateTries = 8;
// The last try returns without pausing, so the calling thread is blocked for at most 7 pauses of
// 250 ms, 1750 ms in all, plus the time of the tries themselves.
constexpr DWORD kCreatePauseMs = 250;

IWebBrowser2* createSystemBrowser() {
    for (DWORD attempt = 0;; ++attempt) {
        IWebBrowser2* browser = nullptr;
        const HRESULT result = CoCreateInstance(CLSID_InternetExplorer, nullptr,
                                                CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                                                reinterpret_cast<void**>(&browser));
        if (SUCCEEDED(result) && browser) return browser;
        if (result == REGDB_E_CLASSNOTREG || result == CLASS_E_CLASSNOTAVAILABLE || result == E_NOINTERFACE ||
            attempt + 1 >= kCreateTries)
            return nullptr;
        Sleep(kCreatePauseMs);
    }
}

// Shared by all boxes; a change affects only the boxes constructed after it.
BrowserBox::Creator creator = createSystemBrowser;

// A wide copy of an ANSI text, or null.
BSTR wideText(const char* text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0) return nullptr;
    // The size counts the terminating NUL, while SysAllocStringLen adds room for one itself: "abc"
    // gives size 4, so 3 characters are asked for and the second conversion fills all 4. An empty
    // text gives size 1 and a valid, empty BSTR.
    BSTR wide = SysAllocStringLen(nullptr, UINT(size - 1));
    if (wide && MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size) != size) {
        SysFreeString(wide);
        return nullptr;
    }
    return wide;
}

HWND browserWindow(IWebBrowser2* browser) {
    SHANDLE_PTR handle = 0;
    if (!browser || FAILED(browser->get_HWND(&handle))) return nullptr;
    HWND window = reinterpret_cast<HWND>(handle);
    // The handle belongs to another program's window, which may be gone by now, so it is checked
    // before use.
    return IsWindow(window) ? window : nullptr;
}

}  // namespace

void BrowserBox::setCreator(Creator make) { creator = make ? make : createSystemBrowser; }

BrowserBox::BrowserBox(const char* text, int width, int height, bool resizable) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    smallIcon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_PRODUCT), IMAGE_ICON, 16, 16, 0));
    largeIcon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(IDI_PRODUCT), IMAGE_ICON, 32, 32, 0));
    if (text) {
        // The caption is copied because show needs it later, when the caller's text may no longer
        // exist.
        const size_t length = std::strlen(text);
        title.reset(new char[length + 1]);
        std::memcpy(title.get(), text, length + 1);
    }
    // Must come before the creator, since CoCreateInstance fails while COM is not initialised.
    acquireCom();
    browser = creator();
    if (!browser) return;

    browser->put_StatusBar(VARIANT_FALSE);
    browser->put_MenuBar(VARIANT_FALSE);
    browser->put_ToolBar(0);
    browser->put_AddressBar(VARIANT_FALSE);
    // The result is kept because the window style is changed by hand below only when the browser
    // refuses this property.
    const bool resizableSet = SUCCEEDED(browser->put_Resizable(resizable ? VARIANT_TRUE : VARIANT_FALSE));
    browser->put_Silent(VARIANT_TRUE);
    browser->put_Width(width);
    browser->put_Height(height);

    // Some browsers take none of the size properties: the window itself is
    // sized and centred on the screen's work area as well.
    HWND frame = browserWindow(browser);
    if (!frame) return;
    if (!resizableSet) {
        LONG style = GetWindowLongA(frame, GWL_STYLE);
        style = resizable ? style | WS_THICKFRAME | WS_MAXIMIZEBOX : style & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
        SetWindowLongA(frame, GWL_STYLE, style);
    }
    // A width of 800 on a 1920 pixel wide area gives x = (1920 - 800) / 2 = 560. A window larger
    // than the area gets a negative position and overhangs equally on both sides.
    const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2;
    // SWP_FRAMECHANGED makes the window work out its frame again; without it a style changed above
    // would not take effect yet.
    SetWindowPos(frame, nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_FRAMECHANGED);
}

BrowserBox::~BrowserBox() {
    if (browser) {
        if (isVisible()) {
            // Some browsers keep the window open after Quit: it is closed as well.
            HWND frame = window();
            browser->Quit();
            // The handle was read before Quit, because the object may not answer afterwards. The
            // message is posted, not sent, so the destructor does not wait for the browser to
            // handle it.
            if (frame && IsWindow(frame) && IsWindowVisible(frame)) PostMessageA(frame, WM_CLOSE, 0, 0);
        }
        browser->Release();
    }
    if (smallIcon) DestroyIcon(smallIcon);
    if (largeIcon) DestroyIcon(largeIcon);
}

bool BrowserBox::navigate(const char* address, const FormData* form) {
    if (!browser || !address) return false;
    BSTR url = wideText(address);
    if (!url) return false;

    VARIANT flags, frame, postData, headers;
    // An empty VARIANT stands for an argument that is not given, and it lets VariantClear run
    // below whether or not the form part filled it.
    VariantInit(&flags);
    VariantInit(&frame);
    VariantInit(&postData);
    VariantInit(&headers);
    flags.vt = VT_I4;
    flags.lVal = kNavigateFlags;
    bool ready = true;
    if (form) {
        // The body without its terminating NUL, as an array of bytes.
        SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, ULONG(form->length()));
        void* data = nullptr;
        if (bytes && SUCCEEDED(SafeArrayAccessData(bytes, &data))) {
            std::memcpy(data, form->text(), form->length());
            SafeArrayUnaccessData(bytes);
            // From here the VARIANT owns the array and VariantClear frees it; the failure branch
            // has to destroy the array itself.
            postData.vt = VT_ARRAY | VT_UI1;
            postData.parray = bytes;
        } else {
            if (bytes) SafeArrayDestroy(bytes);
            ready = false;
        }
        headers.vt = VT_BSTR;
        headers.bstrVal = wideText(kFormHeader);
        // When the array or the header could not be made, Navigate is skipped, but the clean-up
        // below still runs.
        ready = ready && headers.bstrVal;
    }
    const bool navigated = ready && SUCCEEDED(browser->Navigate(url, &flags, &frame, &postData, &headers));
    VariantClear(&postData);
    VariantClear(&headers);
    SysFreeString(url);
    return navigated;
}

void BrowserBox::show(bool visible) {
    if (!browser) return;
    browser->put_Visible(visible ? VARIANT_TRUE : VARIANT_FALSE);
    if (!visible) return;
    HWND frame = browserWindow(browser);
    if (!frame) return;
    if (title) SetWindowTextA(frame, title.get());
    if (smallIcon) SendMessageA(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    if (largeIcon) SendMessageA(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
    SetForegroundWindow(frame);
    ShowWindow(frame, SW_SHOWNORMAL);
}

bool BrowserBox::isVisible() const {
    VARIANT_BOOL visible = VARIANT_FALSE;
    // A failed call counts as not visible, which covers a browser that went away when the user
    // closed its window.
    return browser && SUCCEEDED(browser->get_Visible(&visible)) && visible != VARIANT_FALSE;
}

HWND BrowserBox::window() const { return browserWindow(browser); }
