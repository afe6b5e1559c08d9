/*
 * Gives the test program a registry key and an APPDATA folder of its own. The folder is handled by
 * a global test environment, registered during static initialisation, around the whole run.
 * Individual tests call install() to direct the settings store to the key and forget() to empty
 * it.
 */
#include "tests/win/TestSettings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "settings/win/RegistrySettingsBackend.h"

namespace {

// Removes a folder and all it holds; the tests' folder only.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Without this skip the recursion would re-enter this folder and climb into its
            // parent; continue still runs FindNextFileA.
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else {
                // DeleteFileA refuses read-only files.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Only an empty folder can be removed, so this comes last.
    RemoveDirectoryA(folder.c_str());
}

// Set up before the first test: the user's APPDATA is replaced, for this
// process, by a fresh folder of the tests.
class OwnPlaces : public ::testing::Environment {
public:
    void SetUp() override {
        char temp[MAX_PATH];
        DWORD length = GetTempPathA(MAX_PATH, temp);
        ASSERT_GT(length, 0u);
        folder_ = std::string(temp, length) + "tilbex-tests-" + std::to_string(GetCurrentProcessId());
        // A leftover folder from an earlier process with the same id would make CreateDirectoryA
        // fail.
        removeTree(folder_);
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
        SetEnvironmentVariableA("APPDATA", folder_.c_str());
        TestSettings::forget();
    }
    void TearDown() override {
        TestSettings::forget();
        removeTree(folder_);
    }

private:
    std::string folder_;
};

// GoogleTest owns the environment and deletes it.
const ::testing::Environment* const gOwnPlaces = ::testing::AddGlobalTestEnvironment(new OwnPlaces);

}  // namespace

namespace TestSettings {

void install() {
    // Static because the store is given its address, which must stay valid after this returns.
    static RegistrySettingsBackend registry(kParentKey);
    SettingsStore::setBackend(&registry);
}

std::string keyOf(const char* productId) { return std::string(kParentKey) + "\\" + productId; }

void forget() {
    // Results are ignored, so an absent key is no error.
    RegDeleteTreeA(HKEY_CURRENT_USER, kParentKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, kParentKey);
}

}  // namespace TestSettings
