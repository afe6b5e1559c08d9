/*
 * Reads the length first, so a bad number returns before a node is allocated.
 */
#include "script/PauseParser.h"

#include <new>

#include "engine/SuperLoop.h"
#include "engine/TrivialLoop.h"

int PauseParser::parse() {
    NumberValue length;
    if (!readNumber(length)) return 0;
    return addNode(parent_, new (std::nothrow) TrivialLoop(length.unsignedInteger()));
}
