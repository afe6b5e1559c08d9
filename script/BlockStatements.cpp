// The statements of the paint and the scene block, one row each with its
// production. A row's function is called with the statement's first word
// read; it reads the rest of the statement (its line, and for the
// statements with records the lines that follow) and adds what it builds to
// the block being read. Unknown first words record 8709 in BlockParser.
//
//   paint-block -> paint COUNT { paint-statement } end
//   scene-block -> scene COUNT { scene-statement } end
#include <new>

#include "engine/ClearTransition.h"
#include "engine/FillPainter.h"
#include "engine/SGAPainter.h"
#include "engine/SuperLoop.h"
#include "engine/TrivialLoop.h"
#include "engine/VoidTransition.h"
#include "script/AttractorParser.h"
#include "script/BlockParser.h"
#include "script/FadeoutTransitionParser.h"
#include "script/FlashTransitionParser.h"
#include "script/LineStatements.h"
#include "script/PaintParser.h"
#include "script/SceneParser.h"
#include "script/SetParser.h"

struct BlockParser::Statements {
    static int paint(BlockParser& p) {
        return p.mayNest() ? PaintParser(p.script_, *p.block_, *p.target_, p.depth_ + 1).parse() : 0;
    }
    static int scene(BlockParser& p) {
        return p.mayNest() ? SceneParser(p.script_, *p.block_, p.depth_ + 1).parse() : 0;
    }
    static int set(BlockParser& p) { return SetParser(p.script_).parse(); }

    static int pause(BlockParser& p) { return PauseParser(p.script_, *p.block_).parse(); }
    static int fill(BlockParser& p) { return FillParser(p.script_, *p.block_).parse(); }
    static int sga(BlockParser& p) { return SgaParser(p.script_, *p.block_).parse(); }
    static int attractor(BlockParser& p) { return AttractorParser(p.script_, *p.block_, *p.target_).parse(); }

    static int voidTransition(BlockParser& p) { return VoidTransitionParser(p.script_, *p.block_).parse(); }
    static int clearTransition(BlockParser& p) { return ClearTransitionParser(p.script_, *p.block_).parse(); }
    static int fadeOut(BlockParser& p) { return FadeoutTransitionParser(p.script_, *p.block_).parse(); }
    static int flash(BlockParser& p) { return FlashTransitionParser(p.script_, *p.block_).parse(); }
};

namespace {

using S = BlockParser::Statements;

const Statement<BlockParser> kPaint[] = {
    {"paint", S::paint},          // paint-statement -> paint COUNT { paint-statement } end
    {"set", S::set},              // paint-statement -> set NAME to NUMBER
    {"pause", S::pause},          // paint-statement -> pause LENGTH
    {"color", S::fill},           // paint-statement -> color COLOUR
    {"sga", S::sga},              // paint-statement -> sga LENGTH CODE
    {"attractor", S::attractor},  // paint-statement -> attractor LENGTH channel-records divergence (AttractorParser)
};

const Statement<BlockParser> kScene[] = {
    {"scene", S::scene},              // scene-statement -> scene COUNT { scene-statement } end
    {"set", S::set},                  // scene-statement -> set NAME to NUMBER
    {"show", S::pause},               // scene-statement -> show LENGTH
    {"screen", S::voidTransition},    // scene-statement -> screen LENGTH
    {"shade", S::clearTransition},    // scene-statement -> shade LENGTH
    {"fade-out", S::fadeOut},         // scene-statement -> fade-out DURATION [backwards] fade-records
    {"flash", S::flash},              // scene-statement -> flash DURATION [backwards] flash-records
};

}  // namespace

const BlockParser::Table BlockParser::kPaintStatements(kPaint);
const BlockParser::Table BlockParser::kSceneStatements(kScene);

// The statements of one line (LineStatements.h).

int PauseParser::parse() {
    NumberValue length;
    if (!readNumber(length)) return 0;
    return addNode(parent_, new (std::nothrow) TrivialLoop(length.unsignedInteger()));
}

int FillParser::parse() {
    NumberValue colour;
    if (!readNumber(colour)) return 0;
    return addNode(parent_, new (std::nothrow) FillPainter(colour.unsignedInteger()));
}

int SgaParser::parse() {
    NumberValue length, code;
    if (!readNumber(length) || !readNumber(code)) return 0;
    return addNode(parent_, new (std::nothrow) SGAPainter(length.unsignedInteger(), code.integer));
}

int VoidTransitionParser::parse() {
    NumberValue length;
    if (!readNumber(length)) return 0;
    return addTransition(parent_, new (std::nothrow) VoidTransition(length.unsignedInteger()), false);
}

int ClearTransitionParser::parse() {
    NumberValue length;
    if (!readNumber(length)) return 0;
    return addTransition(parent_, new (std::nothrow) ClearTransition(length.unsignedInteger()), false);
}
