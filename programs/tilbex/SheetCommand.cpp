// tilbex sheet --out PATH [--size WxH] [--frame N[,N...]] [--seed S]
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "frontend/Arguments.h"
#include "frontend/PatternRunner.h"
#include "programs/tilbex/CommandTable.h"
#include "programs/tilbex/DigitFont.h"
#include "programs/tilbex/ImageFile.h"
#include "programs/tilbex/Usage.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"

namespace {

constexpr int32_t kGap = 12;
constexpr int32_t kLabelScale = 2;
// With a scale of 2 this is 18 pixels: the label starts 5 below the picture, has 10 for its digits
// and leaves 3 under them.
constexpr int32_t kLabelHeight = 5 * kLabelScale + 8;
constexpr uint32_t kLabel = 0xC8C8C8;
constexpr uint32_t kFailed = 0x601010;
// Between the moments of one painting: narrower than between paintings.
constexpr int32_t kMomentGap = 3;

}  // namespace

int runSheet(const std::vector<std::string>& words) {
    Arguments args(words, {"out", "size", "frame", "seed"}, {});
    int32_t width = 0, height = 0;
    uint32_t seed = 0;
    args.size("size", width, height, "240x180");
    std::vector<uint32_t> moments;
    // The list is parsed apart from the other options, as it may hold several numbers. Its error
    // goes in through args.fail, so the one test of args.ok below reports it like theirs.
    if (!Arguments::parseUnsignedList(args.value("frame", "300"), moments))
        args.fail("--frame wants a whole number, or several separated by commas (got '" + args.value("frame") + "')");
    args.number("seed", seed, 0);
    if (!args.ok()) return usageError("sheet", args.error());
    if (!args.positional().empty()) return usageError("sheet", "sheet takes no SOURCE, only options");
    if (!args.has("out")) return usageError("sheet", "sheet needs --out PATH");
    const std::string out = args.value("out");
    if (ImageFile::formatOf(out) == ImageFile::Format::Unknown)
        return usageError("sheet", "--out must end in .png or .ppm (got '" + out + "')");

    // The state is set once for the whole sheet and not for each painting, so with the same --seed
    // a picture can also depend on the paintings compiled and played before it.
    if (args.has("seed")) Random::setState(seed);
    else Random::seedFromClock();

    Museum* museum = Museum::instance();
    std::vector<Template*> paintings;
    for (uint32_t i = 0; i < museum->count(); ++i) {
        Template* t = museum->at(i);
        if (MultiTemplate::isChoosable(t)) paintings.push_back(t);
    }
    // Without this return the grid would have 0 columns, and the number of rows would be a
    // division by zero.
    if (paintings.empty()) {
        Museum::release();
        return failure("the museum holds no painting to show");
    }

    const int32_t count = int32_t(paintings.size());
    // The nearest grid to a square that holds them all: 10 paintings give the root 3.16, so 4
    // columns, and (10 + 3) / 4 = 3 rows, the last one partly empty.
    const int32_t columns = int32_t(std::ceil(std::sqrt(double(count))));
    const int32_t rows = (count + columns - 1) / columns;
    // A painting's cell holds its moments side by side.
    const int64_t cellW = int64_t(moments.size()) * (width + kMomentGap) - kMomentGap;
    // There is a gap before each column and one after the last. At 240x180 with one moment a cell
    // is 243 - 3 = 240 wide, so 4 columns and 3 rows make 4 * 252 + 12 = 1020 by 3 * 210 + 12 =
    // 642 pixels.
    const int64_t sheetW = int64_t(columns) * (cellW + kGap) + kGap;
    const int64_t sheetH = int64_t(rows) * (height + kLabelHeight + kGap) + kGap;
    // At most 268435456 pixels. The sizes are computed in 64 bits, so that they can be tested here
    // before they are cast to the 32 bits ImageFile is given.
    if (sheetW * sheetH > (int64_t(1) << 28)) {
        Museum::release();
        return usageError("sheet", "the sheet would be too large; choose a smaller --size");
    }
    ImageFile sheet(int32_t(sheetW), int32_t(sheetH), 0x1C, 0x1C, 0x1C);

    int status = kExitOk;
    for (int32_t i = 0; i < count; ++i) {
        Template* painting = paintings[size_t(i)];
        int32_t x = kGap + (i % columns) * int32_t(cellW + kGap);
        int32_t y = kGap + (i / columns) * (height + kLabelHeight + kGap);
        DisplayBuffer buffer(Rect{0, 0, width, height});
        // A new buffer for each painting, declared before the pattern that paints into it and so
        // destroyed after it.
        std::unique_ptr<Pattern> pattern(painting->createPattern(buffer));
        if (pattern) {
            // One showing, photographed at each moment as it passes; a
            // moment given before an earlier one shows the later picture.
            uint32_t played = 0;
            for (size_t m = 0; m < moments.size(); ++m) {
                // Only the frames still missing are played: 200,700,1400 plays 200, then 500, then
                // 700. The sum takes what playFrames returns, so it counts frames that were
                // painted, not those asked for.
                if (moments[m] > played) played += playFrames(*pattern, moments[m] - played);
                PixelLock pixels;
                buffer.lock(pixels);
                sheet.copyFrom(pixels, x + int32_t(m) * (width + kMomentGap), y);
                buffer.unlock(pixels);
            }
        } else {
            // A painting that does not compile leaves a coloured cell and a line on the error
            // stream, and the rest goes on. The sheet is still written, but the command ends with
            // the failed status.
            sheet.fill(x, y, int32_t(cellW), height, kFailed);
            // The reason can be had only from a Level1Template; for another kind of template the
            // message ends without one.
            auto* script = dynamic_cast<Level1Template*>(painting);
            std::string why = script ? wordError(script->lastError()) : std::string();
            std::fprintf(stderr, "tilbex: painting %u does not compile%s%s\n", painting->catalogNumber(),
                         why.empty() ? "" : ": ", why.c_str());
            status = kExitFailed;
        }
        std::string label = std::to_string(painting->catalogNumber());
        drawDigits(sheet, x + (int32_t(cellW) - digitsWidth(label, kLabelScale)) / 2, y + height + 5, label, kLabelScale,
                   kLabel);
    }
    // The list holds pointers to the museum's templates, so the release waits until the last of
    // them is drawn; writing needs only the sheet.
    Museum::release();

    std::string error;
    if (!sheet.write(out, error)) return failure(out + ": " + error);
    std::string frames;
    for (uint32_t m : moments) frames += (frames.empty() ? "" : ",") + std::to_string(m);
    std::printf("%s: %d paintings at %dx%d, frame%s %s\n", out.c_str(), count, width, height,
                moments.size() > 1 ? "s" : "", frames.c_str());
    return status;
}
