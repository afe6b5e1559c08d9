/*
 * Reads one block from its count to its "end", handing each line between to the table function of
 * its first word. A nested block consumes its own "end" inside that call, so the loop resumes on
 * the line after it.
 */
#include "script/BlockParser.h"

#include <memory>
#include <new>

#include "engine/SuperLoop.h"
#include "script/CompileStop.h"
#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "script/ScriptSource.h"

int BlockParser::parse() {
    NumberValue count;
    if (!readNumber(count)) return 0;
    // Owned here until "end" hands it to the parent, so every early return destroys the unfinished
    // block.
    std::unique_ptr<SuperLoop> block(new (std::nothrow) SuperLoop(count.unsignedInteger(), kBlockCapacity));
    if (!block) return 0;
    block_ = block.get();

    ScriptSource& src = source();
    for (const char* line = src.nextLine();; line = src.nextLine()) {
        if (!line) {
            setError(MessageId::kEndOfLoopMissed);
            return 0;
        }
        if (script_.budget().stopRequested()) {
            setError(CompileStop::kStopped);
            return 0;
        }
        const char* word = src.nextWord();
        if (!word) continue;
        if (equalsKeyword(word, "end")) {
            parent_.add(block.release());
            return 1;
        }
        const Statement<BlockParser>* statement = statements_.find(word);
        if (!statement) {
            setError(MessageId::kUnexpectedStatement);
            return 0;
        }
        if (!statement->read(*this)) return 0;
    }
}

bool BlockParser::mayNest() {
    // A block at depth kMaxBlockDepth may still hold other statements, but no further block.
    if (depth_ < kMaxBlockDepth) return true;
    setError(MessageId::kUnexpectedStatement);
    return false;
}
