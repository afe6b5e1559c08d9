/*
 * Turns one number, in its unsigned integer reading, into a FillPainter node.
 */
#include "script/FillParser.h"

#include <new>

#include "engine/FillPainter.h"
#include "engine/SuperLoop.h"

int FillParser::parse() {
    NumberValue colour;
    if (!readNumber(colour)) return 0;
    return addNode(parent_, new (std::nothrow) FillPainter(colour.unsignedInteger()));
}
