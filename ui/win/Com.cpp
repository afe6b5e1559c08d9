#include "ui/win/Com.h"

#include <windows.h>
#include <objbase.h>

namespace {

bool acquired = false;  // COM was initialised here and is ours to uninitialise

}  // namespace

void acquireCom() {
    if (acquired) return;
    // S_FALSE: already initialised on this thread, which still counts one
    // more use to give back. A different threading model already chosen
    // leaves COM usable but not ours.
    const HRESULT result = CoInitialize(nullptr);
    acquired = result == S_OK || result == S_FALSE;
}

void releaseCom() {
    if (!acquired) return;
    acquired = false;
    CoUninitialize();
}
