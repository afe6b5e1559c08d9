#include "programs/tilbex/server/GalleryWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "buffers/DisplayBuffer.h"
#include "buffers/PixelLock.h"
#include "engine/Pattern.h"
#include "engine/Random.h"
#include "frontend/PaintingSource.h"
#include "frontend/PatternRunner.h"
#include "programs/tilbex/CheckVerdict.h"
#include "programs/tilbex/ImageFile.h"
#include "programs/tilbex/Usage.h"
#include "programs/tilbex/film/GifWriter.h"
#include "script/Template.h"

namespace {

// "1 second", "2 seconds": the words a sender reads.
std::string secondsText(uint32_t seconds) { return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds"); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // their shadow memory needs terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The thumbnail: the gallery's cards are 160 x 120; frame 100 is two seconds
// into the painting, past the first fills of most of the collection.
constexpr int32_t kThumbWidth = 160, kThumbHeight = 120;
constexpr uint32_t kThumbFrame = 100;

// The preview: the three seconds after the thumbnail's frame, every fifth
// painted frame (10 a second), on the card's size. Most paintings change
// every pixel from frame to frame, so a GIF frame costs about its whole
// picture: over the collection 12.5 frames a second made 250 KB (median,
// 540 KB at most); 10 make about four fifths of that.
constexpr uint32_t kPreviewLastFrame = kThumbFrame + 150;
constexpr uint32_t kPreviewStep = 5;
constexpr uint16_t kPreviewDelay = 10;

// A stall the test suite asks for through the server's environment, so that
// the limits on a check can be seen to work: "spin" burns the processor,
// "sleep" waits, both for ever. Only the server's own environment sets it.
constexpr const char* kStallVariable = "TILBEX_TEST_WORKER_STALL";

void stallIfAsked() {
    const char* stall = std::getenv(kStallVariable);
    if (!stall) return;
    const std::string how = stall;
    if (how == "spin") {
        volatile uint64_t n = 0;
        for (;;) n = n + 1;
    }
    if (how == "sleep")
        for (;;) pause();
}

// Runs to the thumbnail's frame and takes it, then on through the preview.
// Empty strings when the painting gives no pattern or a picture cannot be made.
void picturesOf(Template& painting, std::string& png, std::string& gif) {
    Random::setState(1);  // the same script always gives the same pictures
    DisplayBuffer buffer(Rect{0, 0, kThumbWidth, kThumbHeight});
    std::unique_ptr<Pattern> pattern(painting.createPattern(buffer));
    ImageFile image(kThumbWidth, kThumbHeight);
    if (pattern) playFrames(*pattern, kThumbFrame);
    {
        PixelLock pixels;
        buffer.lock(pixels);
        if (pixels.bits) image.copyFrom(pixels, 0, 0);
        buffer.unlock(pixels);
    }
    char* data = nullptr;
    size_t size = 0;
    if (FILE* memory = open_memstream(&data, &size)) {
        std::string error;
        image.writePngTo(memory, error);
        std::fclose(memory);
        png.assign(data ? data : "", size);
        std::free(data);
    }
    if (!pattern || !buffer.bits()) return;

    data = nullptr;
    size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (!memory) return;
    GifWriter writer;
    std::string error;
    bool written = writer.open(memory, kThumbWidth, kThumbHeight, error) &&
                   writer.add(buffer.bits(), buffer.pitch(), kPreviewDelay);
    playFrames(*pattern, kPreviewLastFrame - kThumbFrame, [&](uint32_t frame) {
        if (frame % kPreviewStep == 0) written = writer.add(buffer.bits(), buffer.pitch(), kPreviewDelay);
        return written;
    });
    written = writer.finish(error) && written;
    std::fclose(memory);
    if (written) gif.assign(data ? data : "", size);
    std::free(data);
}

void limit(int resource, rlim_t value) {
    struct rlimit r;
    r.rlim_cur = r.rlim_max = value;
    setrlimit(resource, &r);
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeWorker(int input, int output, const char* program, char* const* argv, char* const* env,
                               const WorkerCheck::Limits& limits) {
    dup2(input, 0);
    dup2(output, 1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    // The server blocks its stop signals and ignores SIGPIPE; a worker has
    // neither, so that its signals end it as they would any program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    limit(RLIMIT_CPU, limits.cpuSeconds);
    if (!kSanitized) limit(RLIMIT_AS, limits.memoryBytes);
    limit(RLIMIT_FSIZE, 0);   // it writes no file
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_NOFILE, 32); // the loader's libraries, nothing to open beyond them
    if (chdir("/") != 0) _exit(126);
    execve(program, argv, env);
    _exit(127);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

CheckResult failed(const std::string& message) {
    CheckResult r;
    r.message = message;
    return r;
}

}  // namespace

CheckResult WorkerCheck::check(const std::string& script) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return failed("the gallery could not start a check");
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return failed("the gallery could not start a check");
    }
    std::string a0 = "tilbex", a1 = "gallery", a2 = "worker";
    char* argv[] = {&a0[0], &a1[0], &a2[0], nullptr};
    std::string home = "TILBEX_HOME=/nonexistent";
    const char* stall = std::getenv(kStallVariable);
    std::string stallSetting = std::string(kStallVariable) + "=" + (stall ? stall : "");
    char* env[] = {&home[0], stall ? &stallSetting[0] : nullptr, nullptr};
    const pid_t child = fork();
    if (child == 0) becomeWorker(in[0], out[1], program_.c_str(), argv, env, limits_);
    close(in[0]);
    close(out[1]);
    if (child < 0) {
        close(in[1]);
        close(out[0]);
        return failed("the gallery could not start a check");
    }
    // The script (at most 30000 bytes) fits the pipe's 64 KB; a worker that
    // died early gives EPIPE, which is ignored: its status tells.
    size_t sent = 0;
    while (sent < script.size()) {
        const ssize_t n = write(in[1], script.data() + sent, script.size() - sent);
        if (n <= 0) break;
        sent += size_t(n);
    }
    close(in[1]);

    std::string report;
    const auto start = std::chrono::steady_clock::now();
    bool overran = false, late = false;
    char chunk[65536];
    for (;;) {
        const double left = limits_.wallSeconds - secondsSince(start);
        if (left <= 0) {
            late = true;
            break;
        }
        struct pollfd p = {out[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(chunk, size_t(n));
        if (report.size() > limits_.outputBytes) {
            overran = true;
            break;
        }
    }
    close(out[0]);
    if (late || overran) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (late) return failed("the check of this script took longer than " + secondsText(limits_.wallSeconds));
    if (overran) return failed("the check of this script said too much");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return failed("the check of this script needed more than " + secondsText(limits_.cpuSeconds) +
                          " of the processor");
        return failed("the check of this script ran out of memory or failed (signal " + std::to_string(sig) + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return failed("the check of this script failed");
    return WorkerReport::read(report);
}

int runGalleryWorker() {
    stallIfAsked();
    PaintingSource source;
    std::string error;
    std::string report;
    if (!source.load("-", error)) {
        report = WorkerReport::error(error);
    } else if (!source.script()) {
        report = WorkerReport::error("a playlist is not a painting");
    } else {
        bool ok = false;
        const std::string verdict = checkVerdict(source, 640, 480, ok);
        if (!ok) {
            report = WorkerReport::error(verdict);
        } else {
            std::string png, gif;
            picturesOf(*source.painting(), png, gif);
            Template* painting = source.painting();
            report = WorkerReport::compiles(painting->catalogNumber(), painting->title(), painting->derivation(), png, gif);
        }
    }
    const bool ok = std::fwrite(report.data(), 1, report.size(), stdout) == report.size();
    return std::fflush(stdout) == 0 && ok ? kExitOk : kExitFailed;
}
