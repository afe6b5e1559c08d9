/*
 * Reads a script through the installed reader, or through the standard library when none is set.
 * Both get an emptied `text` and a path that is not empty, and `readPortably` fills `text` only on
 * success.
 */
#include "collection/ScriptFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The standard library's reading, where the platform hands in nothing better
// (a pipe by the name is told from a file only by its status, not when opened).
ScriptFile::Problem readPortably(const std::string& path, std::string& text, size_t limit) {
    using Problem = ScriptFile::Problem;
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return Problem::Missing;
    if (!std::filesystem::is_regular_file(status)) return Problem::NotAFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Problem::Unreadable;
    // The extra byte tells a full file from one too long: with a limit of 65535, a count of 65536
    // means there was more.
    std::string buffer(limit + 1, '\0');
    in.read(&buffer[0], std::streamsize(buffer.size()));
    size_t got = size_t(in.gcount());
    // A file shorter than the buffer sets the fail and end flags, so only `bad` marks a real
    // reading error.
    if (in.bad()) return Problem::Unreadable;
    if (got > limit) return Problem::TooLarge;
    buffer.resize(got);
    text.swap(buffer);
    return Problem::None;
}

ScriptFile::Reader gReader = nullptr;

}  // namespace

void ScriptFile::setReader(Reader reader) { gReader = reader; }

ScriptFile::Problem ScriptFile::read(const std::string& path, std::string& text, size_t limit) {
    text.clear();
    if (path.empty()) return Problem::Missing;
    return (gReader ? gReader : &readPortably)(path, text, limit);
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
