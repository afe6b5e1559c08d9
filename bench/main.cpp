// The benchmark program. Besides Google Benchmark's own flags it reads
// TILBEX_BENCH_THREADS: the most threads a compile-time build may use
// (unset: all processors), to compare the builders on one thread.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "collection/posix/PosixBackends.h"
#include "engine/RowBands.h"

namespace bench {
void registerPaintings();
}

int main(int argc, char** argv) {
    installPosixBackends();
    if (const char* threads = std::getenv("TILBEX_BENCH_THREADS")) {
        const long n = std::strtol(threads, nullptr, 10);
        if (n > 0) RowBands::setThreadLimit(uint32_t(n));
    }
#if defined(TILBEX_BUILD_TYPE)
    benchmark::AddCustomContext("tilbex_build_type", TILBEX_BUILD_TYPE);
#endif
    benchmark::Initialize(&argc, argv);
    bench::registerPaintings();
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
