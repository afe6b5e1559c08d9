/*
 * Gives a test a directory of its own and helpers to read and write whole files. The constructor
 * creates the directory and keeps its path, from which file() and entries() work, and the
 * destructor deletes the tree under it. An empty path means that creation failed, and removal then
 * does nothing.
 */
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder() {
        std::error_code ec;
        std::string base = std::filesystem::temp_directory_path(ec).string();
        if (ec || base.empty()) base = ".";
        std::string pattern = base + "/tilbex-test-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs a writable,
        // null-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) path_ = name.data();
    }
    ~TempFolder() { removeTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    std::vector<std::string> entries() const { return list(path_); }

    // The names in a folder, in no particular order.
    static std::vector<std::string> list(const std::string& folder) {
        std::vector<std::string> out;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(dir)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") out.push_back(n);
            }
            ::closedir(dir);
        }
        return out;
    }

    static void removeTree(const std::string& path) {
        if (path.empty()) return;
        struct stat st;
        // lstat does not follow symbolic links, so a link to a directory is unlinked itself and
        // its target stays untouched.
        if (::lstat(path.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            if (DIR* dir = ::opendir(path.c_str())) {
                while (dirent* e = ::readdir(dir)) {
                    std::string n = e->d_name;
                    // Children go first because rmdir takes only an empty directory; following
                    // ".." would climb out of the tree.
                    if (n != "." && n != "..") removeTree(path + "/" + n);
                }
                ::closedir(dir);
            }
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }

private:
    std::string path_;
};

// A file that cannot be opened reads as "", just like an empty one; the export tests use this to
// check that no page was written.
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
