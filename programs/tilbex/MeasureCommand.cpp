// tilbex measure [SOURCE...] [--seeds S,S...] [--size WxH] [--curves PATH]
#include <cstdio>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "frontend/Arguments.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/CurvesPicture.h"
#include "programs/tilbex/FrameFigures.h"
#include "programs/tilbex/ImageFile.h"
#include "programs/tilbex/Usage.h"
#include "script/Template.h"

namespace {

// The hues named per run: enough to tell a palette, few enough for a line.
constexpr size_t kNamedHues = 4;

// One showing of a painting from its first frame until it ends (or the walk
// would cut it off), each frame measured.
PaintingFigures measureRun(Template& painting, uint32_t seed, int32_t width, int32_t height, bool& compiled) {
    PaintingFigures figures;
    Random::setState(seed);
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> pattern(painting.createPattern(buffer));
    compiled = pattern != nullptr;
    if (!pattern) return figures;
    playFrames(*pattern, MultiTemplate::kFrameLimit, [&](uint32_t) {
        PixelLock pixels;
        buffer.lock(pixels);
        figures.addFrame(pixels);
        buffer.unlock(pixels);
        return true;
    });
    return figures;
}

void printRun(const std::string& label, uint32_t seed, const PaintingFigures& figures) {
    const size_t frames = figures.frames().size();
    std::printf("%-7s %5u %6zu %7.1f %6.1f %7.2f ", label.c_str(), seed, frames, double(frames) * 0.02,
                100.0 * figures.darkShare(), figures.meanMotion());
    const auto shares = figures.hueShares();
    for (size_t i = 0; i < shares.size() && i < kNamedHues; ++i)
        std::printf("%s%s %.0f", i ? ", " : " ", PaintingFigures::binName(shares[i].first), 100.0 * shares[i].second);
    std::printf("\n");
}

}  // namespace

int runMeasure(const std::vector<std::string>& words) {
    Arguments args(words, {"seeds", "size", "curves"}, {});
    int32_t width = 0, height = 0;
    args.size("size", width, height, "160x90");
    std::vector<uint32_t> seeds;
    // The first number drawn after seeding is nearly the seed times 3.3 over
    // 32768: seeds 1, 2 and 3 would all draw near the bottom of every range.
    // These three draw first near its bottom, its middle and its top.
    if (!Arguments::parseUnsignedList(args.value("seeds", "1,5000,29000"), seeds))
        args.fail("--seeds wants whole numbers separated by commas (got '" + args.value("seeds") + "')");
    const std::string curves = args.value("curves");
    if (args.has("curves") && ImageFile::formatOf(curves) == ImageFile::Format::Unknown)
        args.fail("--curves must end in .png or .ppm (got '" + curves + "')");
    if (!args.ok()) return usageError("measure", args.error());

    // Each source keeps its own prelude and script; a catalog number borrows
    // the museum's painting.
    std::vector<std::unique_ptr<PaintingSource>> sources;
    std::vector<Template*> paintings;
    for (const std::string& name : args.positional()) {
        auto source = std::make_unique<PaintingSource>();
        std::string error;
        if (!source->load(name, error)) {
            Museum::release();
            return failure(error);
        }
        paintings.push_back(source->painting());
        sources.push_back(std::move(source));
    }
    if (args.positional().empty()) {
        Museum* museum = Museum::instance();
        for (uint32_t i = 0; i < museum->count(); ++i)
            if (MultiTemplate::isChoosable(museum->at(i))) paintings.push_back(museum->at(i));
    }

    std::printf("%-7s %5s %6s %7s %6s %7s  %s\n", "catalog", "seed", "frames", "seconds", "dark%", "motion",
                "hues (% of all pixels)");
    std::vector<MeasuredPainting> measured;
    int status = kExitOk;
    for (size_t i = 0; i < paintings.size(); ++i) {
        Template* painting = paintings[i];
        MeasuredPainting entry;
        entry.label = std::to_string(painting->catalogNumber());
        for (uint32_t seed : seeds) {
            bool compiled = false;
            entry.seeds.push_back(measureRun(*painting, seed, width, height, compiled));
            if (!compiled) {
                const std::string why = i < sources.size() ? sources[i]->failure() : std::string("it does not compile");
                std::fprintf(stderr, "tilbex: painting %s, seed %u: %s\n", entry.label.c_str(), seed, why.c_str());
                status = kExitFailed;
                continue;
            }
            printRun(entry.label, seed, entry.seeds.back());
            std::fflush(stdout);
        }
        measured.push_back(std::move(entry));
    }
    sources.clear();
    Museum::release();

    if (!curves.empty()) {
        std::unique_ptr<ImageFile> picture = drawCurves(measured);
        if (!picture) return failure("no frame was painted, so there are no curves to draw");
        std::string error;
        if (!picture->write(curves, error)) return failure(curves + ": " + error);
        std::printf("%s: the curves of %zu paintings\n", curves.c_str(), measured.size());
    }
    return status;
}
