/*
 * Decides whether a film file was written to its end. isWhole is the entry: given an ffprobe path
 * it has that program count the frames and compares them with the expected number, and without one
 * it falls back to containerEnds, which walks the file's outermost structure and checks that each
 * piece fits in the file's length. The walkers read headers only and skip over bodies, so they say
 * nothing about the pictures inside. Reasons for a failure go into error.
 */
#include "programs/tilbex/film/FilmCheck.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// Runs a program with an argument vector and keeps what it writes on its
// standard output (at most `limit` bytes); false when it could not be run or
// did not exit with success.
bool runForOutput(const std::vector<std::string>& words, std::string& out, size_t limit) {
    out.clear();
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made by dup2 below does not
    // inherit the flag and survives as its standard output.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable char pointers. They point into these strings, so copy must not change
    // until the spawn is done.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& w : copy) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t child = -1;
    // posix_spawn does not search PATH, so the first word has to be a path to the program. It
    // returns the error number instead of setting errno.
    int status = posix_spawn(&child, copy[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (status != 0) {
        ::close(fds[0]);
        return false;
    }
    char chunk[512];
    // The parent's write end is closed by now; while it stayed open, read would never report the
    // end of the output.
    for (;;) {
        ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past the limit the output is still read but dropped, since a child facing a full pipe
        // would block and never exit.
        if (out.size() < limit) out.append(chunk, size_t(n));
    }
    ::close(fds[0]);
    int exit = 0;
    pid_t done;
    // Waiting also reaps the child, so no zombie is left; a signal merely restarts the wait.
    do done = ::waitpid(child, &exit, 0);
    while (done < 0 && errno == EINTR);
    return done > 0 && WIFEXITED(exit) && WEXITSTATUS(exit) == 0;
}

// A short read counts as failure, so callers never see partly filled data.
bool readAt(std::FILE* file, uint64_t at, uint8_t* data, size_t size) {
    return ::fseeko(file, off_t(at), SEEK_SET) == 0 && std::fread(data, 1, size, file) == size;
}

uint32_t big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The top-level boxes of an MP4: each starts with its 32-bit size (1: a
// 64-bit size follows the type; 0: to the end of the file) and its type.
bool mp4Ends(std::FILE* file, uint64_t length, std::string& error) {
    uint64_t at = 0;
    bool movie = false, media = false;
    while (at < length) {
        uint8_t head[16];
        // The remaining length is compared by subtraction, which cannot wrap because at is below
        // length here.
        if (length - at < 8 || !readAt(file, at, head, 8)) {
            error = "the film ends inside a box";
            return false;
        }
        uint64_t size = big32(head);
        if (size == 1) {
            // The long form has a 16-byte header; its size, like the short one, counts from the
            // start of the box.
            if (length - at < 16 || !readAt(file, at + 8, head + 8, 8)) {
                error = "the film ends inside a box";
                return false;
            }
            size = uint64_t(big32(head + 8)) << 32 | big32(head + 12);
        } else if (size == 0) {
            size = length - at;
        }
        // A size below 8 could not even cover the header, and 0 would keep the loop in place
        // forever.
        if (size < 8 || size > length - at) {
            error = "the film ends inside a box";
            return false;
        }
        if (std::memcmp(head + 4, "moov", 4) == 0) movie = true;
        if (std::memcmp(head + 4, "mdat", 4) == 0) media = true;
        at += size;
    }
    if (!movie || !media) {
        error = movie ? "the film holds no pictures" : "the film has no index (its end was not written)";
        return false;
    }
    return true;
}

// An EBML variable-length number at `at`: its length is told by the first
// byte's leading zeros. For sizes the marker bit is dropped and all ones
// means "unknown".
bool readVint(std::FILE* file, uint64_t at, uint64_t length, bool keepMarker, uint64_t& value, uint32_t& bytes,
              bool& unknown) {
    uint8_t first = 0;
    // A zero first byte has no marker within eight bits, and the loop below relies on finding one.
    if (at >= length || !readAt(file, at, &first, 1) || first == 0) return false;
    bytes = 1;
    while (!(first & (0x80 >> (bytes - 1)))) ++bytes;
    if (bytes > 8 || length - at < bytes) return false;
    uint8_t rest[8] = {};
    if (bytes > 1 && !readAt(file, at + 1, rest, bytes - 1)) return false;
    value = keepMarker ? first : (first & (0xFF >> bytes));
    // For an eight-byte size the first byte carries no value bits, so this starts true and the
    // remaining bytes decide.
    bool ones = value == uint64_t(0xFF >> bytes);
    for (uint32_t i = 0; i + 1 < bytes; ++i) {
        value = value << 8 | rest[i];
        ones = ones && rest[i] == 0xFF;
    }
    unknown = !keepMarker && ones;
    return true;
}

// A Matroska (or WebM) file: the EBML header, then one segment whose size
// the muxer writes when it closes the film.
bool matroskaEnds(std::FILE* file, uint64_t length, std::string& error) {
    uint64_t at = 0;
    bool segment = false;
    while (at < length) {
        uint64_t id = 0, size = 0;
        uint32_t idBytes = 0, sizeBytes = 0;
        bool unknown = false;
        if (!readVint(file, at, length, true, id, idBytes, unknown) ||
            !readVint(file, at + idBytes, length, false, size, sizeBytes, unknown)) {
            error = "the film ends inside an element";
            return false;
        }
        // Cannot exceed length, because readVint accepted both numbers as lying inside the file;
        // the subtraction below depends on that.
        uint64_t body = at + idBytes + sizeBytes;
        // An unknown size gives no place to step to, and it is what a muxer leaves when it never
        // returns to fill the size in.
        if (unknown) {
            error = "the film's segment was never closed (its end was not written)";
            return false;
        }
        if (size > length - body) {
            error = "the film ends before its segment does";
            return false;
        }
        if (id == 0x18538067) segment = true;
        else if (id != 0x1A45DFA3 && id != 0xEC) {  // the header, or padding
            error = "the film holds something other than one segment";
            return false;
        }
        // Jumps over the whole body, so the clusters within the segment are not looked at.
        at = body + size;
    }
    if (!segment) {
        error = "the film holds no segment";
        return false;
    }
    return true;
}

}  // namespace

namespace FilmCheck {

bool countFrames(const std::string& ffprobe, const std::string& path, uint32_t& frames) {
    std::string out;
    // The csv options make ffprobe print the bare number. The file: prefix keeps a path containing
    // a colon from being taken for a protocol.
    if (!runForOutput({ffprobe, "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                       "stream=nb_read_frames", "-of", "csv=p=0", "file:" + path},
                      out, 4096))
        return false;
    uint64_t n = 0;
    size_t i = 0;
    while (i < out.size() && out[i] >= '0' && out[i] <= '9' && n <= UINT32_MAX) n = n * 10 + uint64_t(out[i++] - '0');
    if (i == 0 || n > UINT32_MAX) return false;
    while (i < out.size() && (out[i] == '\n' || out[i] == '\r' || out[i] == ' ')) ++i;
    // Anything after the number other than line ends or blanks makes the answer unusable, and
    // frames is left untouched.
    if (i != out.size()) return false;
    frames = uint32_t(n);
    return true;
}

bool containerEnds(const std::string& path, const std::string& format, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // The length is taken once from the open file, and the walkers measure every piece against it.
    struct stat st;
    bool ok = ::fstat(::fileno(file), &st) == 0;
    uint64_t length = ok ? uint64_t(st.st_size) : 0;
    if (!ok) error = std::strerror(errno);
    else if (length == 0) ok = false, error = "the film is empty";
    else if (format == "mp4") ok = mp4Ends(file, length, error);
    else if (format == "matroska" || format == "webm") ok = matroskaEnds(file, length, error);
    else ok = false, error = "no check for films of the format " + format;
    std::fclose(file);
    return ok;
}

bool isWhole(const std::string& ffprobe, const std::string& path, const std::string& format, uint32_t expected,
             std::string& error) {
    // Without ffprobe the expected count plays no part; the structure alone decides.
    if (ffprobe.empty()) return containerEnds(path, format, error);
    uint32_t frames = 0;
    if (!countFrames(ffprobe, path, frames)) {
        error = "ffprobe cannot read the film";
        return false;
    }
    if (frames != expected) {
        error = "the film holds " + std::to_string(frames) + " of its " + std::to_string(expected) + " frames";
        return false;
    }
    return true;
}

}  // namespace FilmCheck
