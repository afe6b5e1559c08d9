#include "script/PaintParser.h"

#include <memory>
#include <new>

#include "engine/SuperLoop.h"
#include "script/AttractorParser.h"
#include "script/FillParser.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "script/PauseParser.h"
#include "script/ScriptSource.h"
#include "script/SetParser.h"
#include "script/SgaParser.h"

int PaintParser::parse() {
    NumberValue count;
    if (!readNumber(count)) return 0;
    std::unique_ptr<SuperLoop> block(new (std::nothrow) SuperLoop(count.unsignedInteger(), kBlockCapacity));
    if (!block) return 0;

    ScriptSource& src = source();
    for (const char* line = src.nextLine();; line = src.nextLine()) {
        if (!line) {
            setError(MessageId::kEndOfLoopMissed);
            return 0;
        }
        const char* word = src.nextWord();
        if (!word) continue;
        int ok = 0;
        if (equalsKeyword(word, "end")) {
            parent_.add(block.release());
            return 1;
        } else if (equalsKeyword(word, "paint")) {
            if (depth_ >= kMaxBlockDepth) {
                setError(MessageId::kUnexpectedStatement);
                return 0;
            }
            ok = PaintParser(script_, *block, target_, depth_ + 1).parse();
        } else if (equalsKeyword(word, "set")) {
            ok = SetParser(script_).parse();
        } else if (equalsKeyword(word, "pause")) {
            ok = PauseParser(script_, *block).parse();
        } else if (equalsKeyword(word, "color")) {
            ok = FillParser(script_, *block).parse();
        } else if (equalsKeyword(word, "sga")) {
            ok = SgaParser(script_, *block).parse();
        } else if (equalsKeyword(word, "attractor")) {
            ok = AttractorParser(script_, *block, target_).parse();
        } else {
            setError(MessageId::kUnexpectedStatement);
            return 0;
        }
        if (!ok) return 0;
    }
}
