#pragma once
#include <cstdio>
#include <string>

// A file replaced whole, as careful tools replace one: the new content goes
// to a fresh temporary file beside the file it replaces (made with an
// unpredictable name and O_EXCL, so never opened through a link someone
// planted), and takes the file's place by one rename when it is complete.
// A target that is a symbolic link is written through the link: the file at
// the end of the chain is the one replaced, the link stays a link. A file
// that existed keeps its permission bits (and, where this process may, its
// owner and group); a new file gets the mode asked for. Hard links to the
// old file keep the old content: a rename makes a new file, the price of
// never leaving the file half-written.
//
// The temporary file is named after the file it replaces, a dot and six
// letters or digits ("out.png.Zq3x9A"). While it exists its name is listed
// where a SIGINT or SIGTERM handler can remove it (see removeOnSignals).
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The mode a new output gets: 0666 less the process's umask, as a file
    // made by open() would.
    static unsigned outputMode();

    // Makes the temporary file for `path`; false with the system's reason
    // when the link cannot be followed, the target is a folder or not a
    // plain file, or its folder takes no new file.
    bool begin(const std::string& path, unsigned newMode, std::string& error);
    // The temporary file, open for writing (and reading).
    int fd() const { return fd_; }
    // The same file as a stream, made on first use; commit flushes it.
    std::FILE* stream();
    // The file that is replaced (the end of the link chain) and the temporary.
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

    // Closes the temporary file (flushed to disk first when `durable`) and
    // renames it over the target; false with the reason, the target as it
    // was and the temporary removed, when any of that failed.
    bool commit(std::string& error, bool durable = false);
    // Removes the temporary file; the target stays as it was.
    void abandon();

    // Installs SIGINT and SIGTERM handlers that remove the temporary files
    // of this process and then end it by the same signal.
    static void removeOnSignals();
    // What those handlers do first; safe in a signal handler.
    static void removePending();

    // The file a path names once its symbolic links are followed (the path
    // itself when it is not a link, or names nothing yet); false with the
    // reason for a loop or a link that cannot be read.
    static bool followLinks(const std::string& path, std::string& out, std::string& error);

private:
    bool closeFile(bool durable, int& saved);

    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int slot_ = -1;
    std::string target_;
    std::string temporary_;
};
