/*
 * Picks the parser for a line inside a scene block by its first word; each one adds to the same
 * block.
 */
#include "script/SceneParser.h"

#include "script/ClearTransitionParser.h"
#include "script/FadeoutTransitionParser.h"
#include "script/FlashTransitionParser.h"
#include "script/Keyword.h"
#include "script/PauseParser.h"
#include "script/VoidTransitionParser.h"

int SceneParser::parseStatement(const char* word, SuperLoop& block) {
    // The nested parser gets depth_ + 1, so mayNest() is asked again at each level; a refusal
    // returns 0 like a failed statement.
    if (equalsKeyword(word, "scene")) return mayNest() ? SceneParser(script_, block, depth_ + 1).parse() : 0;
    if (equalsKeyword(word, "show")) return PauseParser(script_, block).parse();
    if (equalsKeyword(word, "screen")) return VoidTransitionParser(script_, block).parse();
    if (equalsKeyword(word, "shade")) return ClearTransitionParser(script_, block).parse();
    if (equalsKeyword(word, "fade-out")) return FadeoutTransitionParser(script_, block).parse();
    if (equalsKeyword(word, "flash")) return FlashTransitionParser(script_, block).parse();
    return kNotAStatement;
}
