/*
 * Walks the script from its current line to the end, handing paint and scene lines to their block
 * parsers; the first block that fails ends the pass.
 */
#include "script/PatternParser.h"

#include "script/CompileStop.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/PaintParser.h"
#include "script/SceneParser.h"
#include "script/ScriptSource.h"

int PatternParser::parse() {
    ScriptSource& src = source();
    if (!src.hasText()) return 1;
    // The test comes last because the current line is already entered.
    do {
        if (script_.budget().stopRequested()) {
            script_.setError(CompileStop::kStopped);
            return 0;
        }
        const char* word = src.nextWord();
        if (!word) continue;
        if (equalsKeyword(word, "paint")) {
            if (!PaintParser(script_, paintRoot_, target_).parse()) return 0;
        } else if (equalsKeyword(word, "scene")) {
            if (!SceneParser(script_, sceneRoot_).parse()) return 0;
        }
    } while (src.nextLine());
    return 1;
}
