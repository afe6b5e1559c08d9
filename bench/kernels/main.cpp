// tilbex_kernel_times [WxH] [MIN_MS]: the per-frame kernels' nanoseconds per
// pixel, natively; the web page's module answers the same (web/bench.html).
#include <cstdio>
#include <cstdlib>

#include "bench/kernels/KernelTimes.h"
#include "collection/posix/PosixBackends.h"

int main(int argc, char** argv) {
    installPosixBackends();
    int width = 1280, height = 720;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: tilbex_kernel_times [WxH] [MIN_MS]\n");
        return 2;
    }
    const unsigned minMs = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 300;
    std::fputs(kernelTimes(width, height, minMs).c_str(), stdout);
    return 0;
}
