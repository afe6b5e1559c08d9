#include "collection/posix/PosixScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

ScriptFile::Problem readScriptFileNonBlocking(const std::string& path, std::string& text, size_t limit) {
    using Problem = ScriptFile::Problem;
    // Not blocking: a pipe or a device by that name must not hang the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Problem::Missing;
        return errno == EISDIR ? Problem::NotAFile : Problem::Unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Problem::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Problem::NotAFile;
    }
    if (uint64_t(st.st_size) > limit) {
        ::close(fd);
        return Problem::TooLarge;
    }
    // Read one byte past the limit, in case the file grew since fstat.
    std::string buffer(limit + 1, '\0');
    size_t got = 0;
    while (got < buffer.size()) {
        ssize_t n = ::read(fd, &buffer[got], buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return errno == EISDIR ? Problem::NotAFile : Problem::Unreadable;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > limit) return Problem::TooLarge;
    buffer.resize(got);
    text.swap(buffer);
    return Problem::None;
}
