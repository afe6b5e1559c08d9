/*
 * Compiles a flash statement: the head, six records in fixed order, a charge to the memory budget,
 * then a FlashTransition added to the parent block. A failed step ends the parse before a node is
 * added.
 */
#include "script/FlashTransitionParser.h"

#include <new>

#include "engine/FlashTransition.h"
#include "script/CompileBudget.h"

int FlashTransitionParser::parse() {
    const StatementStart statement = statementStart();
    uint32_t duration = 0;
    bool backwards = false;
    if (!readEffectHead(kMaxDuration, duration, backwards)) return 0;
    // Per record: red, green, blue.
    double initial[3], finish[3], median[3], swing[3], front[3], tail[3];
    if (!readRecord("initial-luminosity", initial, 3) || !readRecord("finish-luminosity", finish, 3) ||
        !readRecord("median", median, 3) || !readRecord("swing", swing, 3) ||
        !readRecord("front-quality", front, 3) || !readRecord("tail-quality", tail, 3))
        return 0;
    if (!takeMemory(statement, CompileBudget::flashBytes(duration))) return 0;
    FlashChannel channel[3];
    // Turns the records, grouped by property, into channels grouped by colour: initial[1] and
    // finish[1] both go to channel[1], green.
    for (int c = 0; c < 3; ++c)
        channel[c] = FlashChannel{initial[c], finish[c], median[c], swing[c], front[c], tail[c]};
    return addTransition(parent_, new (std::nothrow) FlashTransition(duration, channel[0], channel[1], channel[2]),
                         backwards);
}
