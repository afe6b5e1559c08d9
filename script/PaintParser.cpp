/*
 * Dispatches a paint block's statement by its first word to the parser that adds to the block;
 * other words return kNotAStatement to the caller.
 */
#include "script/PaintParser.h"

#include "script/AttractorParser.h"
#include "script/FillParser.h"
#include "script/Keyword.h"
#include "script/PauseParser.h"
#include "script/SgaParser.h"

int PaintParser::parseStatement(const char* word, SuperLoop& block) {
    // The inner parser gets this block as its parent and a depth one greater.
    if (equalsKeyword(word, "paint")) return mayNest() ? PaintParser(script_, block, target_, depth_ + 1).parse() : 0;
    if (equalsKeyword(word, "pause")) return PauseParser(script_, block).parse();
    if (equalsKeyword(word, "color")) return FillParser(script_, block).parse();
    if (equalsKeyword(word, "sga")) return SgaParser(script_, block).parse();
    if (equalsKeyword(word, "attractor")) return AttractorParser(script_, block, target_).parse();
    return kNotAStatement;
}
