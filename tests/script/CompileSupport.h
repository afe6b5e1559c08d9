#pragma once
// Compiling a script's scenarios into loop trees for a buffer of a given
// size, without wrapping them in a pattern, so that tests can look at the trees.
#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "engine/SuperLoop.h"
#include "script/PatternParser.h"
#include "ScriptTestSupport.h"

namespace scripttest {

struct Compiled {
    std::unique_ptr<Level1Template> script;
    std::unique_ptr<DisplayBuffer> buffer;
    std::unique_ptr<SuperLoop> paint;
    std::unique_ptr<SuperLoop> scene;
    int ok = 0;
    ErrorView error{0, 0, ""};
};

inline Compiled compile(const std::string& text, int32_t width = 64, int32_t height = 48) {
    Compiled c;
    c.script = scripttest::script(text);
    c.buffer = std::make_unique<DisplayBuffer>(Rect{0, 0, width, height});
    c.paint = std::make_unique<SuperLoop>(1, 500);
    c.scene = std::make_unique<SuperLoop>(1, 500);
    c.script->source().rewind();
    c.script->clearError();
    PatternParser parser(*c.script, *c.paint, *c.scene, *c.buffer);
    c.ok = parser.parse();
    c.error = errorOf(*c.script);
    return c;
}

// The records of a harmonic attractor after its "attractor" line.
inline std::string harmonicRecords(const std::string& offset = "0 0") {
    return "energy 1 1 1\n"
           "frequency 1 1 1\n"
           "phase 0 0 0\n"
           "quality 1 1 1\n"
           "divergence harmonic\n"
           "angle 0\n"
           "focus 0 0\n"
           "offset " + offset + "\n"
           "period 10 10\n"
           "sub-period 20 20\n"
           "distortion 1 1\n"
           "saturation 1\n";
}

}  // namespace scripttest
