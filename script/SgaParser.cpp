/*
 * Reads both numbers, length first, before allocating the painter, so a bad one adds no node.
 */
#include "script/SgaParser.h"

#include <new>

#include "engine/SGAPainter.h"
#include "engine/SuperLoop.h"

int SgaParser::parse() {
    NumberValue length, code;
    if (!readNumber(length) || !readNumber(code)) return 0;
    return addNode(parent_, new (std::nothrow) SGAPainter(length.unsignedInteger(), code.integer));
}
