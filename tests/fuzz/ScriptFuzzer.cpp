// Feeds any byte string to the compiler as a painting script: builds the
// template with the prelude as parent, reads its passport and worded error,
// compiles it for a small buffer of each pattern variant and for one without
// area, runs a bounded number of frames, restarts, runs again and destroys
// everything.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "collection/ScriptResource.h"
#include "collection/posix/PosixBackends.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"

namespace {

// The prelude as the museum loads it: the built-in text, resource 12033/1.
Level1Template& prelude() {
    static Level1Template* p = [] {
        ScriptResource text(ScriptResource::kPrelude);
        return new Level1Template(text.text() ? text.text() : "", nullptr);
    }();
    return *p;
}

// A display buffer shown through DirectDraw, for the other pattern variant.
class DirectDrawLikeBuffer : public DisplayBuffer {
public:
    using DisplayBuffer::DisplayBuffer;
    Presentation presentation() const override { return Presentation::DirectDraw; }
};

void runFrames(Pattern& pattern, Buffer& buffer, int frames) {
    for (int i = 0; i < frames && pattern.advance(); ++i) {
        pattern.paint();
        buffer.present(PaintTarget{});
    }
}

template <typename BufferKind>
void exercise(Level1Template& script, const Rect& placement) {
    BufferKind buffer(placement);
    std::unique_ptr<Pattern> pattern(script.createPattern(buffer));
    if (!pattern) {
        (void)wordError(script.lastError());
        return;
    }
    runFrames(*pattern, buffer, 40);
    pattern->restart();
    runFrames(*pattern, buffer, 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    installPosixBackends();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Scripts are C strings; the text ends at the first NUL, as it would in a resource or file.
    std::string text(reinterpret_cast<const char*>(data), size);
    Random::setState(1);
    Level1Template script(text.c_str(), &prelude());
    (void)wordError(script.lastError());
    volatile size_t passport = std::strlen(script.title()) + std::strlen(script.derivation()) +
                               std::strlen(script.notes()) + script.catalogNumber();
    (void)passport;
    exercise<DisplayBuffer>(script, Rect{0, 0, 64, 48});
    exercise<DirectDrawLikeBuffer>(script, Rect{0, 0, 37, 21});
    exercise<DisplayBuffer>(script, Rect{0, 0, 0, 0});
    return 0;
}
