// tilbex check FILE... [--size WxH]
#include <cstdio>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "programs/tilbex/CheckVerdict.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/Usage.h"
#include "script/CompileBudget.h"
#include "script/Level1Template.h"
#include "script/Template.h"

namespace {

// Smaller sizes tried for a painting that does not fit the budget: each one
// half the last on both sides, a quarter of its pixels.
constexpr int kSmallerSizes = 4;
constexpr int32_t kSmallestSide = 16;

std::string sizeText(int32_t width, int32_t height) { return std::to_string(width) + "x" + std::to_string(height); }

bool compiles(Template& painting, int32_t width, int32_t height) {
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern(painting.createPattern(buffer));
    return pattern != nullptr;
}

// Compiles, and whether the painting has a frame to show: one whose
// scenarios end at once would be compiled again at every tick of the show.
bool compiles(Template& painting, int32_t width, int32_t height, bool& hasFrames) {
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern(painting.createPattern(buffer));
    hasFrames = pattern && playFrames(*pattern, 1) > 0;
    return pattern != nullptr;
}

// Why a painting that failed for want of memory at width x height fails: the
// size, when it compiles at a smaller one (the screen saver compiles for the
// screen, so a painting checked small can fail full screen), else the
// painting itself, which needs more than the budget at any size. The
// smallest size is tried first, so a painting past the budget everywhere
// costs one compilation more.
std::string budgetCause(Template& painting, int32_t width, int32_t height) {
    const std::string budget = std::to_string(CompileBudget::kMaxBytes >> 20) + " MB";
    int32_t sides[kSmallerSizes + 1][2] = {{width, height}};
    int count = 1;
    for (; count <= kSmallerSizes; ++count) {
        int32_t w = sides[count - 1][0] / 2, h = sides[count - 1][1] / 2;
        if (w < kSmallestSide || h < kSmallestSide) break;
        sides[count][0] = w;
        sides[count][1] = h;
    }
    const int32_t* smallest = sides[count - 1];
    if (count == 1 || !compiles(painting, smallest[0], smallest[1]))
        return "it needs more than the " + budget + " a compilation may use at " + sizeText(width, height) +
               (count > 1 ? " and still at " + sizeText(smallest[0], smallest[1]) : std::string());
    int fits = count - 1;
    for (int i = 1; i < count - 1; ++i)
        if (compiles(painting, sides[i][0], sides[i][1])) {
            fits = i;
            break;
        }
    return "at " + sizeText(width, height) + " it needs more than the " + budget +
           " a compilation may use; it compiles at " + sizeText(sides[fits][0], sides[fits][1]) +
           " and smaller sizes";
}

}  // namespace

std::string checkVerdict(PaintingSource& source, int32_t width, int32_t height, bool& ok) {
    std::string line;
    bool hasFrames = false;
    ok = compiles(*source.painting(), width, height, hasFrames);
    if (ok) {
        const std::string named =
            std::to_string(source.painting()->catalogNumber()) + " \"" + source.painting()->title() + "\"";
        line = "ok " + named;
        if (!hasFrames) {
            line = named + " paints no frame: its scenarios end at once, so the show would compile it again "
                           "at every tick";
            ok = false;
        }
    } else {
        line = source.failure();
        Level1Template* script = source.script();
        if (script && script->budget().exceeded()) line += " (" + budgetCause(*script, width, height) + ")";
    }
    // The script ends at a NUL byte, as the museum reads it; a check says so.
    if (source.nulLine()) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        line += "; a NUL byte in line " + std::to_string(source.nulLine()) + " ends the script there";
        ok = false;
    }
    return line;
}

int runCheck(const std::vector<std::string>& words) {
    Arguments args(words, {"size"}, {});
    int32_t width = 0, height = 0;
    args.size("size", width, height, "640x480");
    if (!args.ok()) return usageError("check", args.error());
    if (args.positional().empty()) return usageError("check", "check needs at least one script file");

    int status = kExitOk;
    for (const std::string& file : args.positional()) {
        std::string line;
        PaintingSource source;
        std::string reason;
        if (!source.loadFile(file, reason)) {
            line = reason;
            status = kExitFailed;
        } else {
            bool ok = false;
            line = checkVerdict(source, width, height, ok);
            if (!ok) status = kExitFailed;
        }
        std::printf("%s: %s\n", file.c_str(), line.c_str());
    }
    return status;
}
