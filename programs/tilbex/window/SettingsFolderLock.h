#pragma once

// An exclusive lock on the user's settings folder, held while a show makes
// its exhibition: the walk through the collection reads "LastWalked" and
// stores its first choice at once, so two shows started together (one on
// each screen) go on from each other's choice instead of both showing the
// same painting. Without a folder, or where locking fails, nothing is held.
class SettingsFolderLock {
public:
    SettingsFolderLock();
    ~SettingsFolderLock();
    SettingsFolderLock(const SettingsFolderLock&) = delete;
    SettingsFolderLock& operator=(const SettingsFolderLock&) = delete;

private:
    int fd_ = -1;
};
