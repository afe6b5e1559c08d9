// Saving the user's painting: the old file is replaced only by a complete
// new one, the folder is made when needed, and a failure leaves no trace.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "collection/win/ScriptFileWriter.h"
#include "tests/win/TestFiles.h"

namespace {

// True for a folder as well as a file, since both have attributes.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The folder's name carries the process number, so that test processes running side by side do not
// share files. SetUp only composes the name and creates nothing: the first test depends on the
// writer making both folder levels itself.
struct ScriptFileWriterTest : ::testing::Test {
    std::string folder;
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        folder = std::string(temp) + "tilbex-writer-" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        // Files go before their folders, because RemoveDirectoryA removes only empty ones.
        // MyScript.tbs is tried both as a file and as a folder, as the second test creates it as a
        // folder; the calls that find nothing just fail.
        DeleteFileA((folder + "\\Tilbex\\MyScript.tbs").c_str());
        DeleteFileA((folder + "\\Tilbex\\MyScript.tbs.new").c_str());
        RemoveDirectoryA((folder + "\\Tilbex\\MyScript.tbs").c_str());
        RemoveDirectoryA((folder + "\\Tilbex").c_str());
        RemoveDirectoryA(folder.c_str());
    }
};

TEST_F(ScriptFileWriterTest, WritesTheBytesExactlyIntoAFolderItMakesAndReplacesTheOldFile) {
    const std::string path = folder + "\\Tilbex\\MyScript.tbs";
    const std::string first = "catalog# new\r\ntitle One\r\n";
    ASSERT_TRUE(ScriptFileWriter::write(path.c_str(), first.data(), first.size()));
    EXPECT_EQ(TestFiles::read(path), first);

    // A byte above 127 and the CR LF pairs must come back unchanged, which a text-mode or
    // converting write would not ensure.
    const std::string second = "catalog# new\r\ntitle Two\r\n\xE9\r\n";
    ASSERT_TRUE(ScriptFileWriter::write(path.c_str(), second.data(), second.size()));
    EXPECT_EQ(TestFiles::read(path), second);
    // The new text is not left under its side name once the write has succeeded.
    EXPECT_FALSE(exists(path + ".new"));

    ASSERT_TRUE(ScriptFileWriter::write(path.c_str(), "", 0)) << "an empty text is a text too";
    EXPECT_EQ(TestFiles::read(path), "");
}

TEST_F(ScriptFileWriterTest, AFolderWhereTheFileGoesFailsAndLeavesNothingBehind) {
    const std::string path = folder + "\\Tilbex\\MyScript.tbs";
    CreateDirectoryA(folder.c_str(), nullptr);
    // Made level by level, since CreateDirectoryA does not create missing parents.
    CreateDirectoryA((folder + "\\Tilbex").c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_FALSE(ScriptFileWriter::write(path.c_str(), "x", 1));
    EXPECT_FALSE(exists(path + ".new"));
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    // A null or empty path is refused with false.
    EXPECT_FALSE(ScriptFileWriter::write(nullptr, "x", 1));
    EXPECT_FALSE(ScriptFileWriter::write("", "x", 1));
}

}  // namespace
