/*
 * Compiles a fade-out statement into a node of the parent block: the head first, then three
 * records in fixed order, then the memory budget, and only then the allocation.
 */
#include "script/FadeoutTransitionParser.h"

#include <new>

#include "engine/FadeOutTransition.h"
#include "script/CompileBudget.h"

int FadeoutTransitionParser::parse() {
    // Must be taken before anything else is read, since takeMemory reports a refusal on the
    // statement's own line and word.
    const StatementStart statement = statementStart();
    uint32_t duration = 0;
    bool backwards = false;
    if (!readEffectHead(kMaxDuration, duration, backwards)) return 0;
    // Per record: red, green, blue.
    double median[3], swing[3], quality[3];
    if (!readRecord("median", median, 3) || !readRecord("swing", swing, 3) || !readRecord("quality", quality, 3))
        return 0;
    if (!takeMemory(statement, CompileBudget::fadeOutBytes(duration))) return 0;
    FadeChannel channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = FadeChannel{median[c], swing[c], quality[c]};
    return addTransition(parent_, new (std::nothrow) FadeOutTransition(duration, channel[0], channel[1], channel[2]),
                         backwards);
}
