// Feeds any byte string to the compiler as a painting script: builds the
// template with the prelude as parent, compiles it for a small buffer and for
// one without area, runs a bounded number of frames, restarts, runs again and
// destroys everything.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "script/Level1Template.h"

namespace {

std::string readPrelude() {
    std::string text;
    if (FILE* f = std::fopen(TILBEX_SOURCE_DIR "/resources/prelude.tbs", "rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

Level1Template& prelude() {
    static Level1Template* p = new Level1Template(readPrelude().c_str(), nullptr);
    return *p;
}

void runFrames(Pattern& pattern, Buffer& buffer, int frames) {
    for (int i = 0; i < frames && pattern.advance(); ++i) {
        pattern.paint();
        buffer.present(PaintTarget{});
    }
}

void exercise(Level1Template& script, const Rect& placement) {
    DisplayBuffer buffer(placement);
    std::unique_ptr<Pattern> pattern(script.createPattern(buffer));
    if (!pattern) return;
    runFrames(*pattern, buffer, 40);
    pattern->restart();
    runFrames(*pattern, buffer, 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Scripts are C strings; the text ends at the first NUL, as it would in a resource or file.
    std::string text(reinterpret_cast<const char*>(data), size);
    Random::setState(1);
    Level1Template script(text.c_str(), &prelude());
    exercise(script, Rect{0, 0, 64, 48});
    exercise(script, Rect{0, 0, 0, 0});
    return 0;
}
