/*
 * Reads the length and hands a new ClearTransition to addTransition for the parent.
 */
#include "script/ClearTransitionParser.h"

#include <new>

#include "engine/ClearTransition.h"
#include "engine/SuperLoop.h"

int ClearTransitionParser::parse() {
    NumberValue length;
    if (!readNumber(length)) return 0;
    return addTransition(parent_, new (std::nothrow) ClearTransition(length.unsignedInteger()), false);
}
