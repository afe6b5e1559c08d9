/*
 * Reads the length first, so a bad number returns before a transition is allocated or added.
 */
#include "script/VoidTransitionParser.h"

#include <new>

#include "engine/VoidTransition.h"
#include "engine/SuperLoop.h"

int VoidTransitionParser::parse() {
    NumberValue length;
    if (!readNumber(length)) return 0;
    return addTransition(parent_, new (std::nothrow) VoidTransition(length.unsignedInteger()), false);
}
