// tilbex render SOURCE --out FILM [--frame N] [--size WxH] [--fps R] [--seed S]
// A painting recorded as a film (through ffmpeg) or as an animated GIF.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "frontend/Progress.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/film/FilmCommand.h"
#include "programs/tilbex/film/FilmPipe.h"
#include "programs/tilbex/film/GifWriter.h"

namespace {

// The show paints 50 frames a second (a tick of 20 ms).
constexpr uint32_t kPaintedPerSecond = 50;

bool isGif(const std::string& path) {
    size_t n = path.size();
    return n > 4 && path[n - 4] == '.' && (path[n - 3] | 0x20) == 'g' && (path[n - 2] | 0x20) == 'i' &&
           (path[n - 1] | 0x20) == 'f' && path[n - 5] != '/';
}

bool isFilm(const std::string& path) { return !FilmPipe::formatOf(path).empty() || isGif(path); }

}  // namespace

bool asksForFilm(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--") break;
        if (words[i] == "--out" && i + 1 < words.size()) return isFilm(words[i + 1]);
        if (words[i].compare(0, 6, "--out=") == 0) return isFilm(words[i].substr(6));
    }
    return false;
}

int runFilm(const std::vector<std::string>& words) {
    Arguments args(words, {"out", "size", "frame", "seed", "fps", "every"}, {});
    const std::string out = args.value("out");
    const bool gif = isGif(out);
    int32_t width = 0, height = 0;
    uint32_t last = 0, seed = 0, fps = 0;
    // A GIF is smaller by default: it is made to be passed around.
    args.size("size", width, height, gif ? "320x240" : "640x480");
    args.number("frame", last, 250, 1);
    args.number("seed", seed, 0);
    args.number("fps", fps, gif ? 25 : kPaintedPerSecond, 1);
    if (args.ok() && fps > kPaintedPerSecond)
        args.fail("--fps wants 1 to 50: the painting makes 50 frames a second, and the film shows it at that speed");
    if (args.ok() && args.has("every")) args.fail("--every writes pictures; for a film choose its rate with --fps");
    // Films are 4:2:0, whose colour is kept per two by two pixels: players
    // want even sizes. A padded film would not be the size asked for.
    if (args.ok() && !gif && (width % 2 || height % 2))
        args.fail("a film's width and height must be even (players want 4:2:0 colour): " + std::to_string(width) +
                  "x" + std::to_string(height) + " is not; try " + std::to_string(width > 1 ? width & ~1 : 2) + "x" +
                  std::to_string(height > 1 ? height & ~1 : 2) + ", or a GIF, which takes any size");
    if (!args.ok()) return usageError("render", args.error());
    if (args.positional().size() != 1) return usageError("render", "render needs exactly one SOURCE");

    std::string ffmpeg;
    if (!gif) {
        ffmpeg = FilmPipe::findProgram("ffmpeg", std::getenv("PATH"));
        if (ffmpeg.empty())
            return failure("films are made with ffmpeg, which is not installed (no ffmpeg on PATH): install the Debian "
                           "package ffmpeg (apt-get install ffmpeg), or write an animated GIF with --out NAME.gif");
    }

    if (args.has("seed")) Random::setState(seed);
    else Random::seedFromClock();
    PaintingSource source;
    std::string error;
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern = source.loadPattern(args.positional()[0], buffer, error);
    if (!pattern) return failure(error);
    if (!buffer.bits()) return failure("no memory for a canvas of that size");

    GifWriter gifWriter;
    FilmPipe film;
    film.setProbe(FilmPipe::findProgram("ffprobe", std::getenv("PATH")));
    bool started = gif ? gifWriter.open(out, width, height, error)
                       : film.start(ffmpeg, out, width, height, fps, error);
    if (!started) return failure(out + ": " + error);

    // Painted frame k is shown from (k - 1) / 50 seconds on; the film keeps
    // the first painted frame of each of its own, so it plays at the
    // painting's speed.
    uint32_t filmFrames = 0;
    bool written = true;
    Progress progress(last);
    uint32_t painted = playFrames(*pattern, last, [&](uint32_t frame) {
        progress.frameDone(frame);
        const uint64_t t = frame - 1;
        if (t > 0 && t * fps / kPaintedPerSecond == (t - 1) * fps / kPaintedPerSecond) return true;
        if (gif) {
            // Hundredths of a second, spread so that they add up to the film's length.
            uint16_t delay = uint16_t(uint64_t(filmFrames + 1) * 100 / fps - uint64_t(filmFrames) * 100 / fps);
            written = gifWriter.add(buffer.bits(), buffer.pitch(), delay);
        } else {
            written = film.add(buffer.bits(), buffer.pitch());
        }
        ++filmFrames;
        return written;
    });
    bool finished = gif ? gifWriter.finish(error) : film.finish(error);
    if (!written || !finished) return failure(out + ": " + (error.empty() ? "the film could not be written" : error));
    std::printf("%s: %u frames at %dx%d, %u fps (%u frames painted)\n", out.c_str(), filmFrames, width, height, fps,
                painted);
    return kExitOk;
}
