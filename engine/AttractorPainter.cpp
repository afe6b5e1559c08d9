// The strange attractor. Each frame replaces every channel value of every pixel
// by its next value along the cycle of the channel table row that the pixel's
// divergence value selects. The map is laid onto the canvas mirrored left to
// right: map column k lands on pixel column width - 1 - k.
#include "engine/AttractorPainter.h"

#include <cstring>
#include <new>

#include "buffers/Buffer.h"
#include "engine/AttractorRows.h"
#include "engine/FrameKernels.h"
#include "engine/KernelChecks.h"
#include "engine/RowBands.h"

namespace {
// A rough cost of one pixel on one core, for the choice of threads
// (RowBands gives a frame a thread for each 2.5 ms of it). Measured on one
// core: 0.49-0.54 ns a pixel where VBMI computes the rows, 1.18 (1920 x
// 1080) and 1.42 (3840 x 2160) with AVX2's gathers. At 0.8 a 1920 x 1080
// frame (1.7 ms) stays on the calling thread and a 3840 x 2160 one (6.6 ms)
// gets two: measured 4.1 ms on one core and 2.3 ms on two, for 4 % more CPU
// (11.7 and 6.8 ms, 7 % more, with the gathers).
constexpr double kNanosPerPixel = 0.8;
// Beyond one pixel in this many looked up one by one, the frame loop looks
// every pixel up: the computed rows (1.8-1.9x a memcpy of a 1920 x 1080
// canvas on one core where the gathers took 3.1x) lose their lead as the
// pixels stepped one at a time after each 64 grow. The share is the same as
// the WebAssembly module's lanes' (AttractorLanes::kMarkedShare).
constexpr size_t kLookedUpShare = 16;
}  // namespace

AttractorPainter::AttractorPainter(uint32_t length, DivergenceMap map, uint32_t mapWidth,
                                   uint32_t mapHeight, const ColorAnimation& red,
                                   const ColorAnimation& green, const ColorAnimation& blue)
    : PainterProxy(length), map_(std::move(map)), mapWidth_(mapWidth), mapHeight_(mapHeight), views_() {
    std::unique_ptr<uint8_t[]> tables(new (std::nothrow) uint8_t[256 * kRowSpan]);
    if (!tables) return;
    const ColorAnimation* animations[3] = {&blue, &green, &red};
    for (uint32_t channel = 0; channel < 3; ++channel) {
        // One channel's table at a time, copied into its place.
        std::unique_ptr<ChannelTable> table = buildChannelTable(*animations[channel]);
        if (!table) return;
        for (uint32_t d = 0; d < 256; ++d)
            std::memcpy(tables.get() + d * kRowSpan + channel * 256, table->rows[d], 256);
    }
    tables_ = std::move(tables);
    for (uint32_t channel = 0; channel < 3; ++channel) views_[channel].rows.base = tables_.get() + channel * 256;
    // Worth computing where the frame loops compute rows from them, while the
    // pixels looked up one by one stay few.
    const FrameKernels& kernels = frameKernels();
    if (!kernels.attractorMultiply && !kernels.attractorLanes && !kernels.attractorWindowed) return;
    multipliers_ = findCycleMultipliers(tables_.get());
    const size_t pixels = size_t(mapWidth_) * mapHeight_;
    if (multipliers_ && map_ && valuesLookedUp(*multipliers_, map_.get(), pixels) > pixels / kLookedUpShare)
        multipliers_.reset();
    if (multipliers_) lanes_ = AttractorLanes::make(*multipliers_, map_.get(), mapWidth_, mapHeight_);
    if (multipliers_ && kernels.attractorWindowed)
        windows_ = AttractorWindows::make(*multipliers_, map_.get(), mapWidth_, mapHeight_);
    if (windows_ && windows_->mixedRuns > size_t(windows_->runs) * mapHeight_ / AttractorWindows::kMixedShare)
        windows_.reset();
}

AttractorPainter::~AttractorPainter() = default;

void AttractorPainter::paint(Buffer& buffer) {
    PixelLock p;
    buffer.lock(p);
    // The map was built for this buffer's size; any other geometry is left alone.
    if (p.bits && map_ && tables_ && p.width > 0 && p.height > 0 && uint32_t(p.width) == mapWidth_ &&
        uint32_t(p.height) == mapHeight_ && p.pitch >= p.width * 4) {
        // A frame too large for one core within a tick is painted in bands of rows.
        const uint8_t* tables = tables_.get();
        const CycleMultipliers* multipliers = multipliers_.get();
        const AttractorLanes* lanes = lanes_.get();
        const AttractorWindows* windows = windows_.get();
        const uint8_t* map = map_.get();
        const int32_t width = p.width, pitch = p.pitch;
        uint8_t* bits = p.bits;
        RowBands::run(uint32_t(p.height), double(width) * kNanosPerPixel, [&](uint32_t first, uint32_t last) {
            TILBEX_KERNEL_EXPECT_BAND(int64_t(first), int64_t(last), int64_t(mapHeight_));
            if (lanes)
                lanes->paintRows(tables, map, bits, pitch, int32_t(first), int32_t(last));
            else
                attractorRows(tables, multipliers, windows, map, bits, width, pitch, int32_t(first),
                              int32_t(last));
            return true;
        }, RowBands::Grain::Frame);
    }
    buffer.unlock(p);
}
