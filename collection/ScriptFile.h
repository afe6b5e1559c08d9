#pragma once
#include <cstddef>
#include <string>

// Reads a painting script from a file, never more than a bounded number of
// bytes: the user's painting, and the scripts given to the command-line tool.
class ScriptFile {
public:
    // The longest text a script may have (longer ones have no lines at all).
    static constexpr size_t kMaxBytes = 65535;

    enum class Problem {
        None,
        Missing,     // there is no such file
        NotAFile,    // a folder, a device, a pipe
        Unreadable,  // no permission, or reading failed
        TooLarge,    // more than `limit` bytes
    };

    // Reads the whole file into `text` (empty on any problem). A file holding
    // NUL bytes is read whole; the script ends at its first NUL.
    static Problem read(const std::string& path, std::string& text, size_t limit = kMaxBytes);

    // A short lower-case description, for messages that name the file.
    static const char* describe(Problem problem);

    // How the platform reads a file for `read`, given a path that is not
    // empty and an empty `text`; null, the default, reads with the standard
    // library's files.
    using Reader = Problem (*)(const std::string& path, std::string& text, size_t limit);
    static void setReader(Reader reader);
};
