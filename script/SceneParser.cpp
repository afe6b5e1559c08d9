#include "script/SceneParser.h"

#include <memory>
#include <new>

#include "engine/SuperLoop.h"
#include "script/ClearTransitionParser.h"
#include "script/FadeoutTransitionParser.h"
#include "script/FlashTransitionParser.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "script/PauseParser.h"
#include "script/ScriptSource.h"
#include "script/SetParser.h"
#include "script/VoidTransitionParser.h"

int SceneParser::parse() {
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
        } else if (equalsKeyword(word, "scene")) {
            if (depth_ >= kMaxBlockDepth) {
                setError(MessageId::kUnexpectedStatement);
                return 0;
            }
            ok = SceneParser(script_, *block, depth_ + 1).parse();
        } else if (equalsKeyword(word, "set")) {
            ok = SetParser(script_).parse();
        } else if (equalsKeyword(word, "show")) {
            ok = PauseParser(script_, *block).parse();
        } else if (equalsKeyword(word, "screen")) {
            ok = VoidTransitionParser(script_, *block).parse();
        } else if (equalsKeyword(word, "shade")) {
            ok = ClearTransitionParser(script_, *block).parse();
        } else if (equalsKeyword(word, "fade-out")) {
            ok = FadeoutTransitionParser(script_, *block).parse();
        } else if (equalsKeyword(word, "flash")) {
            ok = FlashTransitionParser(script_, *block).parse();
        } else {
            setError(MessageId::kUnexpectedStatement);
            return 0;
        }
        if (!ok) return 0;
    }
}
