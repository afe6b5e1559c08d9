/*
 * Reports a broken kernel precondition with its file and line on stderr, then aborts without
 * returning.
 */
#include "engine/KernelChecks.h"

#ifdef TILBEX_KERNEL_CHECKS
#include <cstdio>
#include <cstdlib>

void kernelCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: frame kernel precondition failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
#endif
