/*
 * Runs the file-backed settings store against real files in a temporary folder. The fixture tests
 * build a FileSettingsBackend over `home`; those that go through SettingsStore hand it over with
 * setBackend before the first access, then compare what the store answers with the bytes, modes
 * and entries found on disk. Two tests fork: one child writes under a file size limit, and several
 * children write at the same time. The last two need no fixture: one sets environment variables
 * and puts them back, the other takes values through SettingsFile's format and parse.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/ProductInfo.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "tests/support/FileSettingsFixture.h"
#include "tests/support/TempFolder.h"

namespace {

class FileSettingsTest : public FileSettingsFixture {
protected:
    FileSettingsTest() : FileSettingsFixture("/nested/tilbex") {}
};

TEST_F(FileSettingsTest, FirstAccessCreatesTheFolderAndTheKeyWithTheRecord) {
    FileSettingsBackend store(home.path() + "/nested/tilbex");
    SettingsStore::setBackend(&store);
    // A read alone is enough to make the missing folders and the file, though no value is found
    // and the default comes back.
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 0);
    std::string path = home.path() + "/nested/tilbex/Tilbex1.settings";
    std::string text = readWholeFile(path);
    SettingsFile file;
    file.parse(text);
    // The empty name stands for the line that starts with @, where the record is kept.
    const SettingsFile::Value* record = file.find("");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, kSettingsBinary);
    EXPECT_EQ(record->data.size(), 708u);
    struct stat st;
    ASSERT_EQ(::stat((home.path() + "/nested/tilbex").c_str(), &st), 0);
    // The mask drops the file type bits; only the owner may enter the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Later accesses leave the file as it is.
    SettingsStore::readInt("TemplateId", 0);
    EXPECT_EQ(readWholeFile(path), text);
}

TEST_F(FileSettingsTest, ValuesWrittenByHandFollowTheReadRules) {
    FileSettingsBackend store(home.path());
    SettingsStore::setBackend(&store);
    writeWholeFile(keyFile(),
                   "; written by hand\r\n"
                   "\"TemplateId\"=\"3\"\r\n"
                   "\"FullScreen\"=\" -2x\"\n"
                   "\"DirectX\"=\"none\"\n"
                   "\"LastWalked\"=hex:05,00,00,00\n"
                   "\"Other\"=hex(5):00,00,00,05\n"
                   "\"Word\"=dword:ffffffff\n"
                   "\"Case\"=dword:0000000c\n"
                   "\"Broken\"=dword:xyz\n"
                   "\"Twice\"=dword:00000001\n"
                   "\"twice\"=dword:00000002\n"
                   "@=hex:00\n");
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 7), 3);
    // The text is read as far as it makes a number: the blank is skipped, -2 is taken and the x
    // ends it.
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 7), -2);
    // A text without leading digits counts as 0, not as the default 7.
    EXPECT_EQ(SettingsStore::readInt("DirectX", 7), 0);
    // Binary data is not taken as a number, even with four bytes that would spell 5.
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), -1);
    EXPECT_EQ(SettingsStore::readInt("Other", 7), 7);
    // All 32 bits set read as the signed number -1.
    EXPECT_EQ(SettingsStore::readInt("Word", 7), -1);
    // Names match without regard to case: the file says Case, and 0000000c is 12.
    EXPECT_EQ(SettingsStore::readInt("CASE", 7), 12);
    EXPECT_EQ(SettingsStore::readInt("Broken", 7), 7);
    // Twice and twice are one name, and the later line wins.
    EXPECT_EQ(SettingsStore::readInt("Twice", 7), 2);

    // A change keeps the lines it does not touch, comments included.
    SettingsStore::writeInt("TemplateId", 45);
    std::string text = readWholeFile(keyFile());
    EXPECT_NE(text.find("; written by hand"), std::string::npos);
    EXPECT_NE(text.find("\"Broken\"=dword:xyz"), std::string::npos);
    // The text "3" gives way to the number form: 45 is 2d in hex.
    EXPECT_NE(text.find("\"TemplateId\"=dword:0000002d"), std::string::npos);
    EXPECT_NE(text.find("@=hex:00"), std::string::npos);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 7), 45);
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 7), -2);
}

TEST_F(FileSettingsTest, AFileThatIsNotASettingsFileGivesDefaults) {
    FileSettingsBackend store(home.path());
    SettingsStore::setBackend(&store);
    std::string garbage;
    // 7919 is odd, so 256 steps in a row yield every byte value once, NUL and line ends among
    // them, and the bytes are the same on each run. For example, i = 1 gives 7919 - 30 * 256 =
    // 239.
    for (int i = 0; i < 5000; ++i) garbage.push_back(char((i * 7919) & 0xFF));
    writeWholeFile(keyFile(), garbage);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 4), 4);
    EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), -1);

    // Too large to be ours: read as unreadable and never replaced.
    std::string huge(FileSettingsBackend::kMaxFileBytes + 10, 'x');
    // The good line stands first, so the default 4 below comes from the size of the file and not
    // from its text.
    writeWholeFile(keyFile(), "\"TemplateId\"=dword:00000009\n" + huge);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 4), 4);
    SettingsStore::writeInt("TemplateId", 1);
    // 28 is the length of the TemplateId line: 12 for the quoted name, 1 for the equals sign, 6
    // for dword:, 8 digits and the newline.
    EXPECT_EQ(readWholeFile(keyFile()).size(), huge.size() + 28);

    // A folder where the file should be.
    ::unlink(keyFile().c_str());
    ASSERT_EQ(::mkdir(keyFile().c_str(), 0700), 0);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 4), 4);
    SettingsStore::writeInt("TemplateId", 1);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 4), 4);
}

TEST_F(FileSettingsTest, ProductIdsThatCannotNameAFileGiveNoKey) {
    FileSettingsBackend store(home.path());
    // An id becomes part of a file name, so the empty one, the dot names, those with either slash
    // and the one with a control character are turned down.
    for (const char* id : {"", ".", "..", "a/b", "..\\x", "tab\there"}) {
        EXPECT_EQ(store.keyPath(id), "") << id;
        EXPECT_EQ(store.openKey(id), nullptr) << id;
    }
    EXPECT_EQ(store.keyPath("Tilbex1"), home.path() + "/Tilbex1.settings");
    // Braces keep this from being parsed as a function declaration. Without a folder even a good
    // id opens no key.
    FileSettingsBackend none{std::string()};
    EXPECT_EQ(none.openKey("Tilbex1"), nullptr);
}

TEST_F(FileSettingsTest, AFailedWriteLeavesTheOldFileWhole) {
    FileSettingsBackend store(home.path());
    SettingsStore::setBackend(&store);
    SettingsStore::writeInt("TemplateId", 42);
    std::string before = readWholeFile(keyFile());
    ASSERT_FALSE(before.empty());

    // In a child whose files may not grow past a few bytes, as on a full disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, 0 if it still reads 42 after the failed write. It
    // leaves by _exit, so that the exit handlers inherited from the parent do not run twice.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit stops writes past byte 16 but not reads. With SIGXFSZ ignored such a write
        // fails with an error; by default the signal would kill the child before the store could
        // handle it.
        struct rlimit limit = {16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SettingsStore::writeInt("TemplateId", 43);
        ::_exit(SettingsStore::readInt("TemplateId", 0) == 42 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child was not ended by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(readWholeFile(keyFile()), before);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 42);
    // The failed write may leave no temporary file behind, only the settings file and its lock.
    for (const std::string& name : home.entries())
        EXPECT_TRUE(name == "Tilbex1.settings" || name == "Tilbex1.settings.lock") << name;
}

// A settings file kept among dotfiles is a link: a change is written through
// it (the file it points to replaced whole), and the link stays. Where the
// link leads nowhere that can be written, the store says why.
TEST_F(FileSettingsTest, ALinkedSettingsFileIsWrittenThroughItsLink) {
    FileSettingsBackend store(home.path());
    SettingsStore::setBackend(&store);
    ASSERT_EQ(::mkdir(home.file("dotfiles").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("dotfiles/tilbex.settings", keyFile().c_str()), 0);  // dangling until the first write
    SettingsStore::writeInt("TemplateId", 42);
    // The first write had to create the link's target; this one has to replace a target that
    // exists.
    SettingsStore::writeInt("FullScreen", 1);
    struct stat st;
    // lstat looks at the link itself, where stat would follow it to the target.
    ASSERT_EQ(::lstat(keyFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(readWholeFile(home.file("dotfiles/tilbex.settings")).find("TemplateId"), std::string::npos);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 42);
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 0), 1);
    EXPECT_EQ(home.entries().size(), 3u);  // the link, its lock and dotfiles/: no temporary file left
    EXPECT_EQ(std::vector<std::string>{"tilbex.settings"}, TempFolder::list(home.file("dotfiles")));

    ASSERT_EQ(::unlink(keyFile().c_str()), 0);
    // The link has the same name as before, but now the folder of its target is missing, so the
    // write cannot create it.
    ASSERT_EQ(::symlink("no-such-folder/tilbex.settings", keyFile().c_str()), 0);
    SettingsStore::writeInt("TemplateId", 44);
    EXPECT_NE(store.problem().find("cannot be written"), std::string::npos) << store.problem();
    ASSERT_EQ(::lstat(keyFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileSettingsTest, ProcessesWritingAtOnceLoseNoChange) {
    FileSettingsBackend store(home.path());
    SettingsStore::setBackend(&store);
    // Creates the file with its record before the forks, so that the children start from an
    // existing key.
    SettingsStore::readInt("TemplateId", 0);
    constexpr int kProcesses = 4;
    constexpr int kWrites = 25;
    pid_t children[kProcesses];
    for (int p = 0; p < kProcesses; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // Each child writes names of its own, so no write may replace another: child 2 stores
            // 2007 under Value2_7. If two children rewrote the file from the same old text, one
            // change would vanish and read as -1 below.
            for (int i = 0; i < kWrites; ++i)
                SettingsStore::writeInt(("Value" + std::to_string(p) + "_" + std::to_string(i)).c_str(), p * 1000 + i);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(SettingsStore::readInt(("Value" + std::to_string(p) + "_" + std::to_string(i)).c_str(), -1),
                      p * 1000 + i);
    for (const std::string& name : home.entries())
        EXPECT_TRUE(name == "Tilbex1.settings" || name == "Tilbex1.settings.lock") << name;
}

TEST(FileSettingsFolder, ChosenFromTheEnvironment) {
    // Remembers whether the variable was set at all, since unset and empty differ, and copies the
    // text, because a later setenv may invalidate the pointer from getenv.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::make_pair(v != nullptr, std::string(v ? v : ""));
    };
    auto restore = [](const char* name, const std::pair<bool, std::string>& v) {
        if (v.first) ::setenv(name, v.second.c_str(), 1);
        else ::unsetenv(name);
    };
    auto home = keep("HOME"), xdg = keep("XDG_CONFIG_HOME"), own = keep("TILBEX_HOME");

    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("TILBEX_HOME", "/museum", 1);
    // TILBEX_HOME goes before the other two and is taken as it is, with no tilbex folder added.
    EXPECT_EQ(FileSettingsBackend::defaultFolder(), "/museum");
    ::unsetenv("TILBEX_HOME");
    EXPECT_EQ(FileSettingsBackend::defaultFolder(), "/cfg/tilbex");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(FileSettingsBackend::defaultFolder(), "/home/someone/.config/tilbex");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileSettingsBackend::defaultFolder(), "/home/someone/.config/tilbex");

    // The environment belongs to the whole process, so later tests would otherwise see these
    // folders. The checks above are EXPECTs, which do not return early and skip this.
    restore("HOME", home);
    restore("XDG_CONFIG_HOME", xdg);
    restore("TILBEX_HOME", own);
}

TEST(SettingsFileForm, ValuesOfEveryKindReadBackAsWritten) {
    SettingsFile file;
    const uint8_t word[] = {1, 2, 3, 4};
    const uint8_t text[] = {'a', '"', '\\', 'b', 0};
    // A raw line break would split the stored line in two, so this text has to survive in another
    // form.
    const uint8_t odd[] = {'x', '\n', 0};
    const uint8_t bytes[] = {0, 255};
    file.set("Word", kSettingsNumber, word, 4);
    file.set("Text", kSettingsText, text, sizeof text);
    file.set("Odd", kSettingsText, odd, sizeof odd);
    file.set("Bytes", kSettingsBinary, bytes, sizeof bytes);
    // The kind is a bare number without a named constant here, and must come back unchanged.
    file.set("Kind", 0x1234, bytes, sizeof bytes);
    // The smallest case: no name, no bytes and a null pointer with length 0.
    file.set("", kSettingsBinary, nullptr, 0);
    file.set("Na\"me", kSettingsNumber, word, 4);
    SettingsFile again;
    again.parse(file.format());
    for (const char* name : {"Word", "Text", "Odd", "Bytes", "Kind", "", "Na\"me"}) {
        const SettingsFile::Value* a = file.find(name);
        const SettingsFile::Value* b = again.find(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->type, b->type) << name;
        EXPECT_EQ(a->data, b->data) << name;
    }
    // Formatting what was parsed gives the same text again, so repeated rewrites do not drift.
    EXPECT_EQ(again.format(), file.format());
}

}  // namespace
