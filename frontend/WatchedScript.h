#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

#include "collection/ScriptFile.h"

// A script file that someone edits in a text editor of their own, as the
// text the live preview compiles. Each look at it (the digest and
// `typedRecently`, asked by the preview's compile thread once a poll) reads
// the file again only when its size, times or identity have changed, or did
// so lately, and keeps the last text it could read whole.
//
// Editors save in many ways: in place, or by writing a new file and renaming
// it over the old one, or by renaming the old one away first. A file that is
// missing for a moment, cannot be read, or is still changing keeps the
// previous text and counts as being typed in, so the preview waits until the
// file has stood still for a poll; it never compiles the empty text of a
// save in progress. An empty file compiles nothing either.
class WatchedScript {
public:
    // Milliseconds from any fixed start.
    using Clock = std::function<uint64_t()>;
    // How long the file must keep still before its text is compiled: less
    // than one poll of the preview, so a save is compiled at the poll after
    // the one that saw it.
    static constexpr uint64_t kSettleMs = 200;
    // How long a new signature of the file (its size and times) may still
    // hide a change, on file systems that keep times in whole seconds.
    static constexpr uint64_t kCoarseTimesMs = 2000;

    explicit WatchedScript(std::string path, Clock clock = Clock());

    const std::string& path() const { return path_; }

    // The text digest (ui/TextDigest.h) of the file's last whole text.
    uint32_t textDigest();
    // True while the file is changing, missing or unreadable, and for
    // kSettleMs after it last changed.
    bool typedRecently();
    // A copy of the last whole text; false when the file has never been read.
    bool fetchText(std::string& text);

    // Whether the last look read the file whole and found no script in it
    // (no bytes, or a NUL first): nothing is compiled then.
    bool isEmpty();

    // Why the file could not be read at the last look, and since when
    // (milliseconds of the clock); None when it could.
    ScriptFile::Problem problem(uint64_t* since = nullptr);
    // The same, once it has lasted `ms` by now: longer than an editor's
    // save takes, so only a file that stays away is worth a word.
    ScriptFile::Problem lastingProblem(uint64_t ms);

private:
    struct Signature {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Signature& o) const;
    };
    // Looks at the file; the lock must be held.
    void look();

    const std::string path_;
    Clock clock_;
    std::mutex lock_;
    bool looked_ = false;
    Signature signature_;
    uint64_t signatureSince_ = 0;
    std::string text_;
    uint32_t digest_ = 0;
    bool changed_ = false;  // lastChange_ holds a time
    uint64_t lastChange_ = 0;
    ScriptFile::Problem problem_ = ScriptFile::Problem::None;
    uint64_t problemSince_ = 0;
};
