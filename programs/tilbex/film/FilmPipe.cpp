#include "programs/tilbex/film/FilmPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/FileExtension.h"
#include "programs/tilbex/film/FilmCheck.h"

extern char** environ;

FilmPipe::~FilmPipe() { abandon(); }

std::string FilmPipe::findProgram(const std::string& name, const char* path) {
    if (!path || name.empty() || name.find('/') != std::string::npos) return std::string();
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue;  // only absolute folders: never the working folder
        std::string candidate = dir + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

std::string FilmPipe::formatOf(const std::string& path) {
    std::string ext = lowerExtension(path);
    if (ext == "mp4") return "mp4";
    if (ext == "mkv") return "matroska";
    if (ext == "webm") return "webm";
    return std::string();
}

std::vector<std::string> FilmPipe::arguments(const std::string& path, const std::string& format, int32_t width,
                                             int32_t height, uint32_t fps) {
    std::vector<std::string> args = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "rawvideo", "-pixel_format", "bgr0",
                                     "-video_size", std::to_string(width) + "x" + std::to_string(height),
                                     "-framerate", std::to_string(fps), "-i", "pipe:0",
                                     // The usual players want 4:2:0 (the tool asks for even sizes).
                                     "-pix_fmt", "yuv420p"};
    if (format == "webm") {
        for (const char* a : {"-c:v", "libvpx-vp9", "-crf", "32", "-b:v", "0"}) args.push_back(a);
    } else {
        for (const char* a : {"-c:v", "libx264", "-preset", "medium", "-crf", "18"}) args.push_back(a);
        if (format == "mp4") {
            args.push_back("-movflags");
            args.push_back("+faststart");
        }
    }
    args.push_back("-f");
    args.push_back(format);
    // "file:" keeps ffmpeg from reading the name as an option or a protocol.
    args.push_back("file:" + path);
    return args;
}

bool FilmPipe::start(const std::string& program, const std::string& path, int32_t width, int32_t height,
                     uint32_t fps, std::string& error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("no pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // ffmpeg's own report, kept in memory: it is the reason given when the
    // film fails, and ffmpeg may report a failure it still exits 0 on.
    int report = ::memfd_create("ffmpeg-report", MFD_CLOEXEC);
    if (report >= 0) posix_spawn_file_actions_adddup2(&actions, report, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // The film is made beside its place and takes it only when it is whole.
    // ffmpeg writes the temporary file we made, handed over as descriptor 3
    // and opened as /dev/fd/3, which reopens that very file: ffmpeg never
    // opens a name in the folder, where a link could be waiting for it.
    if (!out_.begin(path, FileReplacement::outputMode(), error)) {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(fds[0]);
        ::close(fds[1]);
        if (report >= 0) ::close(report);
        return false;
    }
    // Above the descriptors the child is given, so that dup2 never maps a descriptor onto itself.
    int handed = ::fcntl(out_.fd(), F_DUPFD_CLOEXEC, 10);
    if (handed >= 0) posix_spawn_file_actions_adddup2(&actions, handed, kFilmDescriptor);
    std::vector<std::string> args = arguments("/dev/fd/" + std::to_string(kFilmDescriptor), formatOf(path), width,
                                              height, fps);
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(&name[0]);
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t child = -1;
    int status = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (handed >= 0) ::close(handed);
    if (handed < 0 && status == 0) status = errno ? errno : EMFILE;
    if (status != 0) {
        ::close(fds[1]);
        if (report >= 0) ::close(report);
        out_.abandon();
        error = "cannot start " + program + ": " + std::strerror(status);
        return false;
    }
    // A stopped ffmpeg must show as a failed write, not end this process.
    ::signal(SIGPIPE, SIG_IGN);
    child_ = child;
    pipe_ = fds[1];
    report_ = report;
    frames_ = 0;
    path_ = path;
    width_ = width;
    height_ = height;
    return true;
}

bool FilmPipe::writeAll(const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(pipe_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool FilmPipe::add(const uint8_t* bits, int32_t pitch) {
    if (pipe_ < 0 || broken_ || !bits) return false;
    const size_t row = size_t(width_) * 4;
    if (size_t(pitch) == row) {
        broken_ = !writeAll(bits, row * size_t(height_));
    } else {
        for (int32_t y = 0; y < height_ && !broken_; ++y) broken_ = !writeAll(bits + size_t(y) * size_t(pitch), row);
    }
    if (!broken_) ++frames_;
    return !broken_;
}

std::string FilmPipe::takeReport() {
    std::string text;
    if (report_ < 0) return text;
    char chunk[1024];
    ssize_t n;
    off_t at = 0;
    while (text.size() < 4096 && (n = ::pread(report_, chunk, sizeof chunk, at)) > 0) {
        text.append(chunk, size_t(n));
        at += n;
    }
    ::close(report_);
    report_ = -1;
    // Its first line is the reason; the lines after it mostly follow from it.
    size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    // ffmpeg names the descriptor it was handed; the user knows the file.
    const std::string handed = "file:/dev/fd/" + std::to_string(kFilmDescriptor);
    for (size_t at = text.find(handed); at != std::string::npos; at = text.find(handed, at + path_.size()))
        text.replace(at, handed.size(), path_);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

bool FilmPipe::finish(std::string& error) {
    if (child_ < 0) {
        error = "ffmpeg was not started";
        return false;
    }
    ::close(pipe_);
    pipe_ = -1;
    int status = 0;
    pid_t done;
    do done = ::waitpid(child_, &status, 0);
    while (done < 0 && errno == EINTR);
    child_ = -1;
    const std::string report = takeReport();
    bool ok = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !broken_;
    if (!ok) {
        if (done > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            error = "ffmpeg failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        else if (done > 0 && WIFSIGNALED(status))
            error = "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
        else
            error = "ffmpeg stopped taking frames";
        if (!report.empty()) error += ": " + report;
    } else if (!report.empty()) {
        ok = false;
        error = "ffmpeg reported: " + report;
    } else if (!FilmCheck::isWhole(probe_, out_.temporary(), formatOf(path_), frames_, error)) {
        ok = false;
        error = "the film is not whole: " + error;
    }
    if (!ok) {
        out_.abandon();
        return false;
    }
    std::string why;
    if (!out_.commit(why)) {
        error = "cannot put the film in place: " + why;
        return false;
    }
    return true;
}

void FilmPipe::abandon() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (report_ >= 0) ::close(report_);
    report_ = -1;
    if (child_ > 0) {
        ::kill(child_, SIGTERM);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    out_.abandon();
    child_ = -1;
}
