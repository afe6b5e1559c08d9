// The compile-time builders at 1920 x 1080 (tables at 15000 frames), each run
// twice: as the engine builds ("Build/<name>/engine") and in the
// straightforward form of bench/StraightBuilders.h ("Build/<name>/straight").
// bench/report.py prints the speedup of one over the other.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/StraightBuilders.h"
#include "engine/ChannelTable.h"
#include "engine/DivergenceMap.h"
#include "engine/LuminosityTable.h"

using namespace bench;

namespace {

constexpr uint32_t kW = uint32_t(kBuildSize.width), kH = uint32_t(kBuildSize.height);
// The fade and flash tables take this length; the channel table has 256 rows whatever the
// painting's length.
constexpr uint32_t kFrames = 15000;

// A design turned by an angle, as most paintings are; the upright one takes
// the engine's shortcut for unturned maps.
const AffineParams kTurned{0.35, 960, 540, 40, -25};
// At angle 0 the cosine is 1 and the sine 0, so u depends on the column alone and v on the row
// alone. The straight form still evaluates both for every pixel.
const AffineParams kUpright{0, 960, 540, 40, -25};

const HarmonicParams kHarmonic{kTurned, 310, 170, 1.3, 230, 260, 0.9, 1.0};
const PyramidParams kPyramid{kTurned, 1.4, 700, 450, 0.45, 0.6, 1.7, 1.3, true};

// A matrix whose harmonics fade with their order, as in the collection.
std::vector<double> matrix(int32_t n) {
    std::vector<double> m(size_t(n) * n);
    // An element is at most 0.6 / (1 + r + c) in size: the first is 0.6 * sin(0.2), about 0.119,
    // and the last of a 100 x 100 matrix stays below 0.0031.
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) m[size_t(r) * n + c] = 0.6 * std::sin(1.3 * r + 0.7 * c + 0.2) / (1 + r + c);
    return m;
}

// The result points into m and copies nothing, so m must outlive the parameters and must not be
// resized while they are in use.
FourierParams fourier(const std::vector<double>& m, int32_t n, const AffineParams& affine) {
    return FourierParams{affine, 180, 140, false, 0.8, n, n, m.data()};
}

const ColorAnimation kAnimation{0.7, 2.5, 0.4, 1.3};
const FadeChannel kFade{7000, 0.4, 0.001};
const FlashChannel kFlash{1, 0.2, 9000, 3, 0.0004, 0.0007};

using Job = std::function<void()>;

void registerPair(const std::string& name, Job engine, Job baseline) {
    for (int form = 0; form < 2; ++form) {
        // The lambda below captures this copy by value, because the benchmark runs long after
        // registerPair has returned.
        Job job = form == 0 ? engine : baseline;
        benchmark::RegisterBenchmark(("Build/" + name + (form == 0 ? "/engine" : "/straight")).c_str(),
                                     [job](benchmark::State& state) {
                                         RowBands::takeMostThreads();
                                         for (auto _ : state) job();
                                         threadsUsed(state);
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// Works for maps and tables alike, since both offer get(). Passing the pointer on and clobbering
// memory makes the compiler assume the built bytes are read, so it cannot drop the writes.
template <typename Result>
void keep(const Result& r) {
    benchmark::DoNotOptimize(r.get());
    benchmark::ClobberMemory();
}

// The registrations run during static initialization, before main starts the benchmarks; the 0
// merely gives the constant a value. The parameters used here must stay defined above, because
// initialization within a file follows the order of definition.
const int registered = [] {
    registerPair(
        "Harmonic", [] { keep(buildHarmonicMap(kW, kH, kHarmonic)); },
        [] { keep(straight::harmonicMap(kW, kH, kHarmonic)); });
    registerPair(
        "Pyramid", [] { keep(buildPyramidMap(kW, kH, kPyramid)); },
        [] { keep(straight::pyramidMap(kW, kH, kPyramid)); });
    // Static, because the jobs keep raw pointers into these vectors and run after this lambda has
    // ended. An entry is filled before its pointer is taken and not changed afterwards.
    static std::vector<double> matrices[4];
    const int32_t sizes[4] = {1, 8, 32, 100};
    for (int i = 0; i < 4; ++i) {
        const int32_t n = sizes[i];
        matrices[i] = matrix(n);
        const FourierParams p = fourier(matrices[i], n, kTurned);
        const std::string name = "Fourier" + std::to_string(n) + "x" + std::to_string(n);
        registerPair(
            name, [p] { keep(buildFourierMap(kW, kH, p)); }, [p] { keep(straight::fourierMap(kW, kH, p)); });
        if (n == 100) {
            const FourierParams upright = fourier(matrices[i], n, kUpright);
            registerPair(
                name + "Upright", [upright] { keep(buildFourierMap(kW, kH, upright)); },
                [upright] { keep(straight::fourierMap(kW, kH, upright)); });
        }
    }
    registerPair(
        "ChannelTable", [] { keep(buildChannelTable(kAnimation)); },
        [] { keep(straight::channelTable(kAnimation)); });
    registerPair(
        "FadeTable", [] { keep(buildFadeTable(kFrames, kFade)); },
        [] { keep(straight::fadeTable(kFrames, kFade)); });
    registerPair(
        "FlashTable", [] { keep(buildFlashTable(kFrames, kFlash)); },
        [] { keep(straight::flashTable(kFrames, kFlash)); });
    return 0;
}();

}  // namespace
