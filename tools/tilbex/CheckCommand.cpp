// tilbex check FILE... [--size WxH]
#include <cstdio>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "script/Template.h"
#include "tools/tilbex/Arguments.h"
#include "tools/tilbex/Commands.h"
#include "tools/tilbex/PaintingSource.h"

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
            DisplayBuffer buffer(Rect{0, 0, width, height});
            std::unique_ptr<Pattern> pattern(source.painting()->createPattern(buffer));
            if (pattern) {
                line = "ok " + std::to_string(source.painting()->catalogNumber()) + " \"" +
                       source.painting()->title() + "\"";
            } else {
                line = source.failure();
                status = kExitFailed;
            }
        }
        // The script ends at a NUL byte, as the museum reads it; a check says so.
        if (source.nulLine()) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            line += "; a NUL byte in line " + std::to_string(source.nulLine()) + " ends the script there";
            status = kExitFailed;
        }
        std::printf("%s: %s\n", file.c_str(), line.c_str());
    }
    return status;
}
