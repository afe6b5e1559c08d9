/*
 * Reads an attractor statement and adds the finished painter to the parent. All records are read
 * first, which gives the size of the map. The budget is charged before the map is built, so an
 * attractor that does not fit costs no map memory.
 */
#include "script/AttractorParser.h"

#include <new>
#include <utility>

#include "engine/AttractorPainter.h"
#include "engine/SuperLoop.h"
#include "script/CompileBudget.h"
#include "script/DivergenceParser.h"

int AttractorParser::parse() {
    const StatementStart statement = statementStart();
    NumberValue length;
    if (!readNumber(length)) return 0;
    // Per record: red, green, blue.
    double energy[3], frequency[3], phase[3], quality[3];
    if (!readRecord("energy", energy, 3) || !readRecord("frequency", frequency, 3) ||
        !readRecord("phase", phase, 3) || !readRecord("quality", quality, 3))
        return 0;
    if (!expectParameter("divergence")) return 0;
    DivergenceParser divergence(script_, target_);
    if (!divergence.readRecords()) return 0;
    // A 1920 x 1080 target takes 2073600 bytes for the map, plus the three channel tables.
    if (!takeMemory(statement, CompileBudget::attractorBytes(divergence.width(), divergence.height()))) return 0;
    if (!divergence.build()) return 0;

    ColorAnimation channel[3];
    // The records are grouped by parameter, the painter's arguments by colour: column c of all
    // four records makes channel c.
    for (int c = 0; c < 3; ++c) channel[c] = ColorAnimation{energy[c], frequency[c], phase[c], quality[c]};
    return addNode(parent_, new (std::nothrow) AttractorPainter(length.unsignedInteger(), divergence.takeMap(),
                                                    divergence.width(), divergence.height(), channel[0],
                                                    channel[1], channel[2]));
}
