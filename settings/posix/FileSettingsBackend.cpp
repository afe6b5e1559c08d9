#include "settings/posix/FileSettingsBackend.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "settings/SettingsFile.h"
#include "settings/posix/FileReplacement.h"

namespace {

const char kFileHeader[] = "; Museum of Tilbex settings";

enum class ReadResult { Ok, Missing, Unreadable };

std::string limitInWords() { return std::to_string(FileSettingsBackend::kMaxFileBytes >> 20) + " MiB"; }

// Reads a whole settings file of at most kMaxFileBytes bytes; `why` says
// what is wrong with one that cannot be read.
ReadResult readFile(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = "the settings file " + path + " cannot be read: " + std::strerror(errno);
        return ReadResult::Unreadable;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) why = "the settings file " + path + " cannot be read: " + std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) why = "the settings file " + path + " is a folder";
    else if (!S_ISREG(st.st_mode)) why = "the settings file " + path + " is not a file";
    else if (uint64_t(st.st_size) > FileSettingsBackend::kMaxFileBytes)
        why = "the settings file " + path + " is larger than " + limitInWords();
    if (!why.empty()) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    out.reserve(size_t(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "the settings file " + path + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(chunk, size_t(n));
        if (out.size() > FileSettingsBackend::kMaxFileBytes) {
            why = "the settings file " + path + " is larger than " + limitInWords();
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
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The temporary files of `path` are its name, a dot and six letters or digits.
constexpr size_t kTempSuffix = 6;

bool isTempOf(const std::string& fileName, const char* entry) {
    size_t n = std::strlen(entry);
    if (n != fileName.size() + 1 + kTempSuffix || fileName.compare(0, fileName.size(), entry, fileName.size()) != 0 ||
        entry[fileName.size()] != '.')
        return false;
    for (size_t i = n - kTempSuffix; i < n; ++i) {
        char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Removes the temporary files of `path` that a writer killed before it could
// rename or remove them left behind: only those of our own name, only plain
// files, only those not touched for a while. Called under the lock, when no
// live writer of ours has one open.
void removeStaleTemps(const std::string& path) {
    const std::string folder = parentOf(path);
    const std::string fileName = path.substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (dirent* e = ::readdir(dir)) {
        if (!isTempOf(fileName, e->d_name)) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtime > now - FileSettingsBackend::kStaleSeconds) continue;
        ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

// Writes `text` to a new file beside the file `path` names (through its
// links: a settings file kept among someone's dotfiles stays a link) and
// renames it over that file, flushed to disk first.
bool replaceFile(const std::string& path, const std::string& text, std::string& why) {
    FileReplacement file;
    if (!file.begin(path, 0600, why)) {
        why = "the settings file " + path + " cannot be written: " + why;
        return false;
    }
    std::string error;
    if (!writeAll(file.fd(), text)) {
        why = "the settings file " + path + " cannot be written: " + std::strerror(errno ? errno : EIO);
        return false;
    }
    if (!file.commit(error, true)) {
        why = "the settings file " + path + " cannot be written: " + error;
        return false;
    }
    return true;
}

// Creates the folder and any missing parents, private to the user.
bool makeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
        return S_ISDIR(st.st_mode);
    }
    std::string parent = parentOf(folder);
    if (parent != folder && !makeFolders(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    int saved = errno;
    if (saved == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = saved;
    return false;
}

}  // namespace

struct FileSettingsBackend::Parsed {
    std::string path;
    std::string text;  // the bytes it was read from
    SettingsFile file;
};

class FileSettingsKey : public SettingsKey {
public:
    FileSettingsKey(FileSettingsBackend& store, std::string path) : store_(store), path_(std::move(path)) {}

    SettingsQuery query(const char* name, uint32_t& type, uint8_t* data, uint32_t capacity,
                        uint32_t& size) override {
        if (!name) return SettingsQuery::Failed;
        load();
        if (state_ == ReadResult::Missing) return SettingsQuery::NotFound;
        if (state_ != ReadResult::Ok) return SettingsQuery::Failed;
        const SettingsFile::Value* value = parsed_->file.find(name);
        if (!value) return SettingsQuery::NotFound;
        type = value->type;
        size = uint32_t(value->data.size());
        if (size > capacity) return SettingsQuery::TooLarge;
        if (size) std::memcpy(data, value->data.data(), size);
        return SettingsQuery::Found;
    }

    bool set(const char* name, uint32_t type, const uint8_t* data, uint32_t size) override {
        if (!name || (size && !data)) return false;
        std::string lockPath = path_ + ".lock";
        int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0) {
            store_.setProblem("the settings in " + parentOf(path_) + " cannot be changed: " + std::strerror(errno));
            return false;
        }
        while (::flock(lock, LOCK_EX) != 0) {
            if (errno != EINTR) {
                store_.setProblem("the settings file " + path_ + " cannot be locked: " + std::strerror(errno));
                ::close(lock);
                return false;
            }
        }
        std::string target, ignored;
        removeStaleTemps(FileReplacement::followLinks(path_, target, ignored) ? target : path_);
        // Read again under the lock: another process may have changed it since.
        std::string why;
        std::shared_ptr<FileSettingsBackend::Parsed> parsed;
        ReadResult state = read(parsed, why);
        bool ok = state != ReadResult::Unreadable;
        if (ok) {
            // The parse kept for readers stays as it is: the change goes to a copy.
            auto changed = std::make_shared<FileSettingsBackend::Parsed>();
            changed->path = path_;
            if (state == ReadResult::Ok) changed->file = parsed->file;
            else changed->file.parse(std::string(kFileHeader) + "\n");
            changed->file.set(name, type, data, size);
            changed->text = changed->file.format();
            if (changed->text.size() > FileSettingsBackend::kMaxFileBytes) {
                ok = false;
                why = "the settings file " + path_ + " would grow past " + limitInWords() + ": \"" + name +
                      "\" is not stored";
            } else {
                ok = replaceFile(path_, changed->text, why);
            }
            if (ok) {
                std::lock_guard<std::mutex> hold(store_.mutex_);
                store_.parsed_ = changed;
                parsed_ = changed;
                state_ = ReadResult::Ok;
                loaded_ = true;
            }
        }
        if (!ok) store_.setProblem(why);
        ::flock(lock, LOCK_UN);
        ::close(lock);
        return ok;
    }

private:
    // The file as it is on disk now, parsed: the store's parse when the
    // file still holds the bytes it was made from.
    ReadResult read(std::shared_ptr<FileSettingsBackend::Parsed>& out, std::string& why) {
        std::string text;
        ReadResult state = readFile(path_, text, why);
        if (state != ReadResult::Ok) return state;
        {
            std::lock_guard<std::mutex> hold(store_.mutex_);
            if (store_.parsed_ && store_.parsed_->path == path_ && store_.parsed_->text == text) {
                out = store_.parsed_;
                return state;
            }
        }
        auto parsed = std::make_shared<FileSettingsBackend::Parsed>();
        parsed->path = path_;
        parsed->file.parse(text);
        parsed->text = std::move(text);
        std::lock_guard<std::mutex> hold(store_.mutex_);
        store_.parsed_ = parsed;
        out = parsed;
        return state;
    }

    void load() {
        if (loaded_) return;
        loaded_ = true;
        std::string why;
        state_ = read(parsed_, why);
        if (state_ == ReadResult::Unreadable) store_.setProblem(why);
    }

    FileSettingsBackend& store_;
    std::string path_;
    bool loaded_ = false;
    ReadResult state_ = ReadResult::Missing;
    std::shared_ptr<FileSettingsBackend::Parsed> parsed_;  // never changed once made: shared with other keys
};

FileSettingsBackend::FileSettingsBackend(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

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
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return std::string();
    return folder_ + "/" + id + ".settings";
}

std::unique_ptr<SettingsKey> FileSettingsBackend::openKey(const char* productId) {
    std::string path = keyPath(productId);
    if (path.empty()) {
        setProblem(folder_.empty() ? "there is no settings folder (neither TILBEX_HOME nor HOME is set)"
                                   : "the product has no name that can name a settings file");
        return nullptr;
    }
    if (!makeFolders(folder_)) {
        setProblem("the settings folder " + folder_ + " cannot be made: " + std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<FileSettingsKey>(*this, path);
}

std::string FileSettingsBackend::problem() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return problem_;
}

void FileSettingsBackend::setProblem(const std::string& problem) {
    std::lock_guard<std::mutex> hold(mutex_);
    problem_ = problem;
}
