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

    // LENGTH frames in which nothing is drawn (the scene's show as well).
    static int pause(BlockParser& p) {
        NumberValue length;
        if (!p.readNumber(length)) return 0;
        return addNode(*p.block_, new (std::nothrow) TrivialLoop(length.unsignedInteger()));
    }
    // One frame filling the canvas with 0x00RRGGBB.
    static int fill(BlockParser& p) {
        NumberValue colour;
        if (!p.readNumber(colour)) return 0;
        return addNode(*p.block_, new (std::nothrow) FillPainter(colour.unsignedInteger()));
    }
    // The codes 1, 2, 3 are flares, boxes, tessellated; any other is kept.
    static int sga(BlockParser& p) {
        NumberValue length, code;
        if (!p.readNumber(length) || !p.readNumber(code)) return 0;
        return addNode(*p.block_, new (std::nothrow) SGAPainter(length.unsignedInteger(), code.integer));
    }
    static int attractor(BlockParser& p) { return AttractorParser(p.script_, *p.block_, *p.target_).parse(); }

    // LENGTH frames in which the picture stays frozen.
    static int voidTransition(BlockParser& p) {
        NumberValue length;
        if (!p.readNumber(length)) return 0;
        return addTransition(*p.block_, new (std::nothrow) VoidTransition(length.unsignedInteger()), false);
    }
    // LENGTH frames in which the viewer sees black.
    static int clearTransition(BlockParser& p) {
        NumberValue length;
        if (!p.readNumber(length)) return 0;
        return addTransition(*p.block_, new (std::nothrow) ClearTransition(length.unsignedInteger()), false);
    }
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
