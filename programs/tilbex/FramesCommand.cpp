// tilbex frames SOURCE [--size WxH] [--limit N]
#include <cstdio>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/Usage.h"

// Plays one painting into a buffer in memory and prints how many frames it lasted, or that it
// reached the limit.
int runFrames(const std::vector<std::string>& words) {
    Arguments args(words, {"size", "limit"}, {});
    int32_t width = 0, height = 0;
    uint32_t limit = 0;
    args.size("size", width, height, "160x120");
    args.number("limit", limit, 100000, 1);
    if (!args.ok()) return usageError("frames", args.error());
    if (args.positional().size() != 1) return usageError("frames", "frames needs exactly one SOURCE");

    Random::seedFromClock();
    PaintingSource source;
    std::string error;
    // Declared before the pattern that paints into it: locals are destroyed in reverse order, so
    // the pattern goes first.
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern = source.loadPattern(args.positional()[0], buffer, error);
    if (!pattern) return failure(error);

    uint32_t frames = playFrames(*pattern, limit);
    // A count equal to the limit does not tell whether the painting ended there, so one further
    // step is tried; only if that succeeds is the count printed as a lower bound.
    if (frames >= limit && pattern->advance()) std::printf(">= %u\n", limit);
    else std::printf("%u\n", frames);
    return kExitOk;
}
