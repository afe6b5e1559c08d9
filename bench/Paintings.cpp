// createPattern of every painting of the shipped collection, at both canvas
// sizes: the whole compilation (divergence maps, colour and gain tables, the
// loop trees, the pattern and its offscreen buffer), in wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "buffers/DisplayBuffer.h"
#include "collection/Museum.h"
#include "engine/Pattern.h"
#include "script/Level1Template.h"

namespace bench {

namespace {

// The user's own painting is not part of the collection.
bool noUserPainting(std::string&) { return false; }

void compile(benchmark::State& state, Template* painting) {
    DisplayBuffer buffer(Rect{0, 0, int32_t(state.range(0)), int32_t(state.range(1))});
    state.SetLabel(painting->title());
    RowBands::takeMostThreads();
    for (auto _ : state) {
        std::unique_ptr<Pattern> pattern(painting->createPattern(buffer));
        if (!pattern) {
            state.SkipWithError("the painting did not compile");
            break;
        }
        benchmark::DoNotOptimize(pattern.get());
    }
    threadsUsed(state);
}

}  // namespace

// Registers "Compile/<catalog number>/<width>/<height>" for every painting.
void registerPaintings() {
    Museum::setUserScriptPathSource(&noUserPainting);
    Museum* museum = Museum::instance();
    for (uint32_t i = 0; museum && i < museum->count(); ++i) {
        Template* painting = museum->at(i);
        // The playlists are templates too, but no paintings of their own.
        if (!dynamic_cast<Level1Template*>(painting)) continue;
        const std::string name = "Compile/" + std::to_string(painting->catalogNumber());
        benchmark::RegisterBenchmark(name.c_str(), compile, painting)
            ->Apply(frameSizes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace bench
