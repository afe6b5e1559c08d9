#pragma once
#include <windows.h>
#include <ddraw.h>

// Loads DirectDraw at run time, once per process, and keeps it only when the
// display runs in 32-bit RGB with the engine's channel layout, so that an
// offscreen surface takes the canvas bytes unchanged. Never destroyed.
class DirectDrawLoader {
public:
    static DirectDrawLoader& instance();

    bool isAvailable() const { return create != nullptr; }
    // DirectDrawCreate with no driver and no outer object; E_FAIL when unavailable.
    HRESULT createDirectDraw(IDirectDraw** directDraw) const;

private:
    using Create = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);

    DirectDrawLoader();
    DirectDrawLoader(const DirectDrawLoader&) = delete;
    DirectDrawLoader& operator=(const DirectDrawLoader&) = delete;

    HMODULE library = nullptr;
    Create create = nullptr;
};
