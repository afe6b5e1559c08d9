// tilbex render SOURCE --out PATH [--size WxH] [--frame N] [--seed S] [--every K]
#include <cstdio>
#include <memory>

#include <unistd.h>

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "frontend/Progress.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/FramePath.h"
#include "programs/tilbex/ImageFile.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/film/FilmCommand.h"

namespace {

// "-" is the standard output, as PNG.
bool writeBuffer(DisplayBuffer& buffer, const std::string& path, std::string& error) {
    // The pixels are copied into the ImageFile while the buffer is locked, and the lock is given
    // back before the encoding and writing, so a failed write cannot leave the buffer locked.
    ImageFile image(buffer.width(), buffer.height());
    PixelLock pixels;
    buffer.lock(pixels);
    image.copyFrom(pixels, 0, 0);
    buffer.unlock(pixels);
    return path == "-" ? image.writePngTo(stdout, error) : image.write(path, error);
}

}  // namespace

int runRender(const std::vector<std::string>& words) {
    // Films have options of their own, such as --fps, which the list of names below does not hold,
    // so they are taken out before the words are parsed.
    if (asksForFilm(words)) return runFilm(words);
    Arguments args(words, {"out", "size", "frame", "seed", "every"}, {});
    int32_t width = 0, height = 0;
    uint32_t last = 1, seed = 0, every = 0;
    args.size("size", width, height, "640x480");
    args.number("frame", last, 1);
    args.number("seed", seed, 0);
    args.number("every", every, 0, 1);
    if (!args.ok()) return usageError("render", args.error());
    if (args.positional().size() != 1) return usageError("render", "render needs exactly one SOURCE");
    if (!args.has("out")) return usageError("render", "render needs --out PATH");
    const std::string out = args.value("out");
    if (out == "-" && args.has("every")) return usageError("render", "--every writes files: --out - takes one picture");
    if (out == "-" && ::isatty(1) == 1)
        return usageError("render", "--out - writes a PNG to the standard output, which is a terminal here");
    if (out != "-" && ImageFile::formatOf(out) == ImageFile::Format::Unknown)
        return usageError("render", "--out must end in .png or .ppm, or be - (got '" + out + "')");
    FramePath framePath;
    // Only with --every must PATH hold a frame number field; otherwise the name is used as it
    // stands.
    if (args.has("every")) {
        std::string error;
        if (!framePath.parse(out, error)) return usageError("render", error);
    }

    // The state is set before the painting is loaded, because compiling can already draw random
    // numbers; set later, the same --seed could give another picture.
    if (args.has("seed")) Random::setState(seed);
    else Random::seedFromClock();

    PaintingSource source;
    std::string error;
    // Declared before the pattern, so it is destroyed after it: the pattern paints into this
    // buffer.
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern = source.loadPattern(args.positional()[0], buffer, error);
    if (!pattern) return failure(error);

    bool written = true;
    uint32_t pictures = 0;
    std::string writeError, failedPath;
    Progress progress(last);
    // The callback sees each frame while its picture is still in the buffer. The count that comes
    // back tells only how many frames were painted, so a failed write is carried out through
    // written, failedPath and writeError.
    uint32_t painted = playFrames(*pattern, last, [&](uint32_t frame) {
        progress.frameDone(frame);
        // The test for the option comes first, as there is no step to divide by without it. With
        // --every 10 the frames 10, 20 and 30 are written; frame 25 leaves 5 and is passed over.
        if (!args.has("every") || frame % every != 0) return true;
        std::string path = framePath.format(frame);
        if (!writeBuffer(buffer, path, writeError)) {
            written = false;
            failedPath = path;
            return false;
        }
        ++pictures;
        return true;
    });
    if (!written) return failure(failedPath + ": " + writeError);
    // With --frame 50 --every 100 no frame is a multiple of 100, so the run would end well without
    // a file; it is reported as a failure instead.
    if (args.has("every") && pictures == 0)
        return failure("--every " + std::to_string(every) + ": the first picture is frame " + std::to_string(every) +
                       ", but only " + std::to_string(painted) + " frame" + (painted == 1 ? " was" : "s were") +
                       " painted" + (painted < last ? " (the painting ended)" : " (--frame " + std::to_string(last) + ")") +
                       ": no picture written");
    // The buffer still holds the last frame painted, which comes before --frame when the painting
    // ended sooner.
    if (!args.has("every") && !writeBuffer(buffer, out, writeError))
        return failure((out == "-" ? "the standard output" : out) + ": " + writeError);
    return kExitOk;
}
