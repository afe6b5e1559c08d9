/*
 * Loads a whole file under a byte limit, through POSIX descriptors or, on Windows, a standard
 * stream. Both branches accept only a regular file and read it into a local buffer, which is
 * swapped into the caller's string only on success, so a failure leaves that string empty.
 */
#include "collection/ScriptFile.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <fstream>
#include <system_error>
#include <filesystem>
#endif

ScriptFile::Problem ScriptFile::read(const std::string& path, std::string& text, size_t limit) {
    text.clear();
    if (path.empty()) return Problem::Missing;
#if !defined(_WIN32)
    // Not blocking: a pipe or a device by that name must not hang the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there.
        if (errno == ENOENT || errno == ENOTDIR) return Problem::Missing;
        return errno == EISDIR ? Problem::NotAFile : Problem::Unreadable;
    }
    struct stat st;
    // Asking the open descriptor, not the path, ties the checks to the very file that is read,
    // even if the name is replaced meanwhile.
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
        // A read may deliver less than was asked for, so only 0 marks the end of the file.
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    // At the default limit, 65535 bytes pass and a count of 65536 is refused.
    if (got > limit) return Problem::TooLarge;
    buffer.resize(got);
    text.swap(buffer);
    return Problem::None;
#else
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return Problem::Missing;
    if (!std::filesystem::is_regular_file(status)) return Problem::NotAFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Problem::Unreadable;
    std::string buffer(limit + 1, '\0');
    in.read(&buffer[0], std::streamsize(buffer.size()));
    size_t got = size_t(in.gcount());
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here;
    // only the bad bit means a failed read.
    if (in.bad()) return Problem::Unreadable;
    if (got > limit) return Problem::TooLarge;
    buffer.resize(got);
    text.swap(buffer);
    return Problem::None;
#endif
}

const char* ScriptFile::describe(Problem problem) {
    switch (problem) {
        case Problem::None: return "ok";
        case Problem::Missing: return "no such file";
        case Problem::NotAFile: return "not a regular file";
        case Problem::Unreadable: return "cannot be read";
        case Problem::TooLarge: return "too large for a script";
    }
    return "cannot be read";
}
