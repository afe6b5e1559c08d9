/*
 * Decides on the first instance() call whether DirectDraw can be used, and stores the module and
 * its entry point only after a trial object has confirmed the display mode. Any failure leaves
 * create null, which isAvailable() and createDirectDraw() report.
 */
#include "buffers/win/DirectDrawLoader.h"

DirectDrawLoader& DirectDrawLoader::instance() {
    static DirectDrawLoader* loader = new DirectDrawLoader;
    return *loader;
}

DirectDrawLoader::DirectDrawLoader() {
    HMODULE module = LoadLibraryA("ddraw.dll");
    if (!module) return;
    auto address = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(module, "DirectDrawCreate")));
    if (!address) {
        FreeLibrary(module);
        return;
    }
    bool trueColour = false;
    IDirectDraw* directDraw = nullptr;
    if (SUCCEEDED(address(nullptr, &directDraw, nullptr)) && directDraw) {
        DDSURFACEDESC mode = {};
        mode.dwSize = sizeof(mode);
        if (SUCCEEDED(directDraw->GetDisplayMode(&mode))) {
            const DDPIXELFORMAT& format = mode.ddpfPixelFormat;
            trueColour = (mode.dwFlags & DDSD_PIXELFORMAT) && (format.dwFlags & DDPF_RGB) &&
                         format.dwRGBBitCount == 32 && format.dwRBitMask == 0xFF0000 &&
                         format.dwGBitMask == 0xFF00 && format.dwBBitMask == 0xFF;
        }
        // The trial object serves only to read the display mode and must go before the module can
        // be freed.
        directDraw->Release();
    }
    if (!trueColour) {
        FreeLibrary(module);
        return;
    }
    // The module stays loaded because create points into it.
    library = module;
    create = address;
}

HRESULT DirectDrawLoader::createDirectDraw(IDirectDraw** directDraw) const {
    // Set to null before the checks, so a caller never sees an uninitialised pointer after E_FAIL.
    if (directDraw) *directDraw = nullptr;
    if (!create || !directDraw) return E_FAIL;
    return create(nullptr, directDraw, nullptr);
}
