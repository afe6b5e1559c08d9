#include "settings/posix/ProgramFileTime.h"

#include <cstdint>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#endif

FileTime programFileTime() {
    FileTime result{};
#if defined(__linux__)
    // Seconds between 1 January 1601 and 1 January 1970.
    constexpr uint64_t kEpochDifference = 11644473600ull;
    uint64_t seconds = 0;
    uint64_t nanoseconds = 0;
    struct statx sx;
    if (statx(AT_FDCWD, "/proc/self/exe", 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        if (sx.stx_mask & STATX_BTIME) {
            seconds = uint64_t(sx.stx_btime.tv_sec);
            nanoseconds = sx.stx_btime.tv_nsec;
        } else if (sx.stx_mask & STATX_MTIME) {
            seconds = uint64_t(sx.stx_mtime.tv_sec);
            nanoseconds = sx.stx_mtime.tv_nsec;
        }
    }
    if (seconds != 0) {
        uint64_t ticks = (seconds + kEpochDifference) * 10000000ull + nanoseconds / 100;
        result.lowDateTime = uint32_t(ticks & 0xFFFFFFFFu);
        result.highDateTime = uint32_t(ticks >> 32);
    }
#endif
    return result;
}
