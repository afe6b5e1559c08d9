// The scenarios of a script, one row each with its production:
//
//   script -> passport { scenario | other-line }
#include "script/PatternParser.h"

#include "script/CompileStop.h"
#include "script/Level1Template.h"
#include "script/PaintParser.h"
#include "script/SceneParser.h"
#include "script/ScriptSource.h"

// Nested in PatternParser so that its functions can reach the private roots and target, which free
// functions could not.
struct PatternParser::Scenarios {
    static int paint(PatternParser& p) { return PaintParser(p.script_, p.paintRoot_, p.target_).parse(); }
    static int scene(PatternParser& p) { return SceneParser(p.script_, p.sceneRoot_).parse(); }
};

namespace {

const Statement<PatternParser> kTopLevel[] = {
    {"paint", PatternParser::Scenarios::paint},  // scenario -> paint-block
    {"scene", PatternParser::Scenarios::scene},  // scenario -> scene-block
};

}  // namespace

const PatternParser::Table PatternParser::kScenarios(kTopLevel);

// A source that kept no text succeeds with both roots untouched.
int PatternParser::parse() {
    ScriptSource& src = source();
    if (!src.hasText()) return 1;
    do {
        if (script_.budget().stopRequested()) {
            script_.setError(CompileStop::kStopped);
            return 0;
        }
        const char* word = src.nextWord();
        // Here continue jumps to the nextLine condition, so a blank or comment line still advances
        // the cursor.
        if (!word) continue;
        // The first scenario that fails ends the compilation, so no later line can overwrite its
        // error record.
        if (const Statement<PatternParser>* scenario = kScenarios.find(word))
            if (!scenario->read(*this)) return 0;
    } while (src.nextLine());
    return 1;
}
