#include "settings/posix/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Linux's own limit on the links followed for one name.
constexpr int kMostLinks = 40;

// The temporary files of this process, where a signal handler can find
// them: a fixed table, since a handler may neither allocate nor lock. A
// process has a picture, a film or a settings file on the way at a time;
// eight leave room, and a ninth is still written, only not removed on a
// signal.
constexpr int kSlots = 8;
struct PendingSlot {
    std::atomic<bool> used{false};
    char path[PATH_MAX];
};
PendingSlot gPending[kSlots];
std::atomic<bool> gClaim[kSlots];

int claimSlot(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!gClaim[i].compare_exchange_strong(expected, true)) continue;
        std::memcpy(gPending[i].path, path.c_str(), path.size() + 1);
        gPending[i].used.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

void releaseSlot(int slot) {
    if (slot < 0) return;
    gPending[slot].used.store(false, std::memory_order_release);
    gClaim[slot].store(false, std::memory_order_release);
}

extern "C" void removeAndEnd(int number) {
    FileReplacement::removePending();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    ::raise(number);  // blocked until this handler returns, then ends the process
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

unsigned FileReplacement::outputMode() {
    // The umask can only be read by setting it; /proc tells it without the
    // moment in which another thread would make a file with the wrong one.
    unsigned mask = 022;
    bool known = false;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                known = true;
                break;
            }
        std::fclose(status);
    }
    if (!known) {
        mode_t old = ::umask(022);
        ::umask(old);
        mask = unsigned(old);
    }
    return 0666u & ~mask;
}

bool FileReplacement::followLinks(const std::string& path, std::string& out, std::string& error) {
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) break;  // a new file, or a link to one
            error = std::strerror(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (hops == kMostLinks) {
            error = std::strerror(ELOOP);
            return false;
        }
        char link[PATH_MAX];
        ssize_t n = ::readlink(at.c_str(), link, sizeof link - 1);
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        link[n] = 0;
        at = link[0] == '/' ? std::string(link) : parentOf(at) + "/" + link;
    }
    out = at;
    return true;
}

bool FileReplacement::begin(const std::string& path, unsigned newMode, std::string& error) {
    abandon();
    std::string target;
    if (!followLinks(path, target, error)) return false;
    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = "it is a folder";
        return false;
    }
    // A device or a pipe is not replaced by a file of ours (think of
    // /dev/null and root); the standard output is "-".
    if (exists && !S_ISREG(st.st_mode)) {
        error = "it is not a plain file";
        return false;
    }
    std::string temporary = target + ".XXXXXX";
    int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    int slot = claimSlot(temporary);
    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // Only root may give a file away; a user may still keep its group.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, uid_t(-1), st.st_gid);
        }
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, mode_t(newMode & 07777));
    }
    fd_ = fd;
    slot_ = slot;
    target_ = target;
    temporary_ = temporary;
    return true;
}

std::FILE* FileReplacement::stream() {
    if (!stream_ && fd_ >= 0) stream_ = ::fdopen(fd_, "w+b");
    return stream_;
}

bool FileReplacement::closeFile(bool durable, int& saved) {
    bool ok = true;
    saved = 0;
    if (stream_) {
        ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
        if (!ok) saved = errno ? errno : EIO;
    }
    if (ok && durable && ::fsync(fd_) != 0) {
        ok = false;
        saved = errno;
    }
    int closed = stream_ ? std::fclose(stream_) : ::close(fd_);
    if (closed != 0 && ok) {
        ok = false;
        saved = errno;
    }
    stream_ = nullptr;
    fd_ = -1;
    return ok;
}

bool FileReplacement::commit(std::string& error, bool durable) {
    if (fd_ < 0) {
        error = "nothing was written";
        return false;
    }
    int saved = 0;
    bool ok = closeFile(durable, saved);
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temporary_.c_str());
        releaseSlot(slot_);
        slot_ = -1;
        error = std::strerror(saved ? saved : EIO);
        return false;
    }
    // Cleared after the rename: a signal in between finds no file of that name.
    releaseSlot(slot_);
    slot_ = -1;
    if (durable) {
        int dir = ::open(parentOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

void FileReplacement::abandon() {
    if (fd_ >= 0) {
        int saved;
        closeFile(false, saved);
        ::unlink(temporary_.c_str());
    }
    releaseSlot(slot_);
    slot_ = -1;
}

void FileReplacement::removePending() {
    for (PendingSlot& slot : gPending)
        if (slot.used.load(std::memory_order_acquire)) ::unlink(slot.path);
}

void FileReplacement::removeOnSignals() {
    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads these flags");
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
