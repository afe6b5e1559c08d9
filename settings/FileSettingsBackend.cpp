/*
 * Keeps the settings of each product in one text file inside a per-user folder, using POSIX calls;
 * on Windows the same methods are stubs that yield empty paths and no key. openKey turns the
 * product id into a path, creates the folder and hands out a key object. That key reads its file
 * once, at the first query, and answers later queries from memory. A set rereads the file under a
 * lock, applies its one change and swaps in a complete new file, then adopts the result as its
 * copy in memory.
 */
#include "settings/FileSettingsBackend.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "settings/SettingsFile.h"

namespace {

const char kFileHeader[] = "; Museum of Tilbex settings";

// Missing is kept apart from Unreadable because set may create a missing file but refuses to
// replace one it could not read, whose contents would be lost.
enum class ReadResult { Ok, Missing, Unreadable };

// Reads a whole settings file of at most kMaxFileBytes bytes.
ReadResult readFile(const std::string& path, std::string& out) {
    out.clear();
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the check for a regular
    // file below then rejects it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > FileSettingsBackend::kMaxFileBytes) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(chunk, size_t(n));
        // Checked again while reading, since the file may grow after fstat reported its size.
        if (out.size() > FileSettingsBackend::kMaxFileBytes) {
            ::close(fd);
            return ReadResult::Unreadable;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked, so each round goes on from `done`.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Works on the text alone: "a/b" gives "a", "/a" gives "/" and "a" gives ".". Both "/" and "." are
// their own parent, which ends the recursion in makeFolders.
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes `text` to a new file beside `path` and renames it over `path`.
bool replaceFile(const std::string& path, const std::string& text) {
    // The temporary file sits in the same folder because rename cannot cross file systems. mkstemp
    // replaces the X's in place, so `temp` then holds the real name.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) return false;
    // The data is flushed before the rename; otherwise a crash could leave the final name on a
    // file whose contents never reached the disk.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when writing
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is a change to the folder, so the folder is synced too. A failure here is
    // ignored, as the new file is already in place.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Creates the folder and any missing parents, private to the user.
bool makeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parentOf(folder);
    // With only "/a" present, "/a/b/c" first recurses to make "/a/b" and then makes itself.
    if (parent != folder && !makeFolders(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    // Another process may have made the folder between the stat and the mkdir; that counts as
    // success if it really is a folder.
    return errno == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FileSettingsKey : public SettingsKey {
public:
    explicit FileSettingsKey(std::string path) : path_(std::move(path)) {}

    SettingsQuery query(const char* name, uint32_t& type, uint8_t* data, uint32_t capacity,
                        uint32_t& size) override {
        if (!name) return SettingsQuery::Failed;
        load();
        if (state_ == ReadResult::Missing) return SettingsQuery::NotFound;
        if (state_ != ReadResult::Ok) return SettingsQuery::Failed;
        const SettingsFile::Value* value = file_.find(name);
        if (!value) return SettingsQuery::NotFound;
        // Type and size are filled before the capacity check, so a caller passing capacity 0 and
        // null data still learns them from a TooLarge answer. An empty value is Found even then.
        type = value->type;
        size = uint32_t(value->data.size());
        if (size > capacity) return SettingsQuery::TooLarge;
        if (size) std::memcpy(data, value->data.data(), size);
        return SettingsQuery::Found;
    }

    bool set(const char* name, uint32_t type, const uint8_t* data, uint32_t size) override {
        if (!name || (size && !data)) return false;
        // The lock is on a separate file because replaceFile puts a new file under path_; a lock
        // on the settings file itself would stay with the replaced one and not hold off the next
        // writer.
        std::string lockPath = path_ + ".lock";
        int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0) return false;
        while (::flock(lock, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(lock);
                return false;
            }
        }
        // Read again under the lock: another process may have changed it since.
        std::string text;
        ReadResult state = readFile(path_, text);
        bool ok = state != ReadResult::Unreadable;
        if (ok) {
            SettingsFile file;
            if (state == ReadResult::Ok) file.parse(text);
            else file.parse(std::string(kFileHeader) + "\n");
            file.set(name, type, data, size);
            ok = replaceFile(path_, file.format());
            // The copy in memory changes only once the file has been replaced, so after a failed
            // set queries still answer from the earlier state.
            if (ok) {
                file_ = std::move(file);
                state_ = ReadResult::Ok;
                loaded_ = true;
            }
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
        return ok;
    }

private:
    void load() {
        if (loaded_) return;
        // Set before reading, so a failure is remembered as well: the key keeps answering Failed
        // or NotFound until a set succeeds. Later changes by other processes stay unseen by query
        // until then.
        loaded_ = true;
        std::string text;
        state_ = readFile(path_, text);
        if (state_ == ReadResult::Ok) file_.parse(text);
    }

    std::string path_;
    bool loaded_ = false;
    ReadResult state_ = ReadResult::Missing;
    SettingsFile file_;
};

}  // namespace

FileSettingsBackend::FileSettingsBackend(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

// The first usable source wins: TILBEX_HOME as it stands, XDG_CONFIG_HOME only if absolute, then
// HOME, then the password database. An empty result makes keyPath refuse every product.
std::string FileSettingsBackend::defaultFolder() {
    const char* home = std::getenv("TILBEX_HOME");
    if (home && *home) return home;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/tilbex";
    const char* user = std::getenv("HOME");
    if (!user || !*user) {
        struct passwd* entry = ::getpwuid(::getuid());
        user = entry ? entry->pw_dir : nullptr;
    }
    if (user && *user) return std::string(user) + "/.config/tilbex";
    return std::string();
}

std::string FileSettingsBackend::keyPath(const char* productId) const {
    if (folder_.empty() || !productId || !*productId) return std::string();
    std::string id(productId);
    if (id == "." || id == "..") return std::string();
    // The id becomes a file name, so separators and control characters are refused. The unsigned
    // type matters: as negative chars, UTF-8 bytes above 0x7F would fall below 0x20 and be
    // rejected.
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return std::string();
    return folder_ + "/" + id + ".settings";
}

std::unique_ptr<SettingsKey> FileSettingsBackend::openKey(const char* productId) {
    std::string path = keyPath(productId);
    // Only the folder is made here; the settings file itself appears with the first successful
    // set.
    if (path.empty() || !makeFolders(folder_)) return nullptr;
    return std::make_unique<FileSettingsKey>(path);
}

#else

FileSettingsBackend::FileSettingsBackend(std::string folder) : folder_(std::move(folder)) {}
std::string FileSettingsBackend::defaultFolder() { return std::string(); }
std::string FileSettingsBackend::keyPath(const char*) const { return std::string(); }
std::unique_ptr<SettingsKey> FileSettingsBackend::openKey(const char*) { return nullptr; }

#endif
