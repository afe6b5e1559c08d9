#include "programs/tilbex/window/SettingsFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "settings/posix/FileSettingsBackend.h"

SettingsFolderLock::SettingsFolderLock() {
    std::string folder = FileSettingsBackend::defaultFolder();
    if (folder.empty()) return;
    // The folder is made as the first setting would make it, with its parents.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // The lock is on the folder itself: the settings file's own lock, taken
    // for every change, is another one.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

SettingsFolderLock::~SettingsFolderLock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}
