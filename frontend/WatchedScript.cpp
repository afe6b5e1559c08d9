#include "frontend/WatchedScript.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <utility>

#include "ui/TextDigest.h"

namespace {

uint64_t steadyMilliseconds() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool WatchedScript::Signature::operator==(const Signature& o) const {
    return device == o.device && inode == o.inode && size == o.size && sameTime(modified, o.modified) &&
           sameTime(changed, o.changed);
}

WatchedScript::WatchedScript(std::string path, Clock clock)
    : path_(std::move(path)), clock_(clock ? std::move(clock) : Clock(steadyMilliseconds)) {}

void WatchedScript::look() {
    const uint64_t now = clock_();
    struct stat st;
    ScriptFile::Problem problem = ScriptFile::Problem::None;
    Signature seen;
    if (::stat(path_.c_str(), &st) != 0) {
        problem = ScriptFile::Problem::Missing;
    } else if (!S_ISREG(st.st_mode)) {
        problem = ScriptFile::Problem::NotAFile;
    } else {
        seen.device = st.st_dev;
        seen.inode = st.st_ino;
        seen.size = st.st_size;
        seen.modified = st.st_mtim;
        seen.changed = st.st_ctim;
        // File systems with coarse times (a second or two) can keep the
        // same signature over two saves of one length: for a while after
        // it changes, the file is read again at each look all the same.
        if (looked_ && problem_ == ScriptFile::Problem::None && seen == signature_ &&
            now - signatureSince_ >= kCoarseTimesMs)
            return;
        std::string text;
        problem = ScriptFile::read(path_, text);
        if (problem == ScriptFile::Problem::None) {
            // The script ends at its first NUL, as everywhere.
            text.resize(std::strlen(text.c_str()));
            const bool first = !looked_;
            looked_ = true;
            if (first || !(seen == signature_)) signatureSince_ = now;
            signature_ = seen;
            problem_ = problem;
            // Only a new text counts as a change: a file touched, or saved
            // as it was, is not compiled again.
            if (text != text_ || first) {
                text_.swap(text);
                digest_ = ::textDigest(text_.c_str());
                if (!first) {
                    changed_ = true;
                    lastChange_ = now;
                }
            }
            return;
        }
    }
    // Missing (a rename under way), not a file or not readable: the last
    // text stays, and the file counts as changing until it can be read.
    if (problem_ != problem) problemSince_ = now;
    problem_ = problem;
    changed_ = true;
    lastChange_ = now;
}

uint32_t WatchedScript::textDigest() {
    std::lock_guard<std::mutex> hold(lock_);
    look();
    return digest_;
}

bool WatchedScript::typedRecently() {
    std::lock_guard<std::mutex> hold(lock_);
    look();
    return changed_ && clock_() - lastChange_ < kSettleMs;
}

bool WatchedScript::isEmpty() {
    std::lock_guard<std::mutex> hold(lock_);
    return looked_ && problem_ == ScriptFile::Problem::None && text_.empty();
}

bool WatchedScript::fetchText(std::string& text) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!looked_) look();
    text = text_;
    return looked_;
}

ScriptFile::Problem WatchedScript::problem(uint64_t* since) {
    std::lock_guard<std::mutex> hold(lock_);
    if (since) *since = problemSince_;
    return problem_;
}

ScriptFile::Problem WatchedScript::lastingProblem(uint64_t ms) {
    uint64_t since = 0;
    ScriptFile::Problem p = problem(&since);
    return p != ScriptFile::Problem::None && clock_() - since >= ms ? p : ScriptFile::Problem::None;
}
