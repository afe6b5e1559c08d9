// The settings file at its limits: a file of many values, a rewrite near the
// largest size that is read, hand edits between reads, the leftovers of a
// killed writer, and stores that cannot keep anything.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "tests/support/FileSettingsFixture.h"
#include "tests/support/TempFolder.h"

namespace {

std::vector<std::string>& problems() {
    static std::vector<std::string> seen;
    return seen;
}
void keep(const std::string& problem) { problems().push_back(problem); }

class SettingsFileLimits : public FileSettingsFixture {
protected:
    void SetUp() override {
        FileSettingsFixture::SetUp();
        problems().clear();
        SettingsStore::setProblemReport(&keep);
    }
    void TearDown() override {
        SettingsStore::setProblemReport(nullptr);
        FileSettingsFixture::TearDown();
    }
    // `count` values written by hand in the shortest form, "V00000"=dword:0 ...
    static std::string manyValues(int count, const char* form = "dword:0") {
        std::string text;
        char name[32];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "\"V%05d\"=", i);
            text += name;
            text += form;
            text += "\n";
        }
        return text;
    }
};

// Every line that was not changed is written back as it was read: a file of
// many values in their short form does not grow past the limit when one of
// them changes, and every value reads back.
TEST_F(SettingsFileLimits, ARewriteChangesOnlyTheLineOfTheValue) {
    const std::string text = "; by hand\r\n" + manyValues(40000) + "\"TemplateId\"=\"42\"\n\"V00007\"=dword:7\n";
    ASSERT_LT(text.size(), FileSettingsBackend::kMaxFileBytes);
    writeWholeFile(keyFile(), text);
    EXPECT_EQ(SettingsStore::readInt("V39999", -1), 0);
    EXPECT_EQ(SettingsStore::readInt("v00007", -1), 7);  // the later line counts
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 42);
    SettingsStore::writeInt("TemplateId", 43);
    std::string after = readWholeFile(keyFile());
    // The record line is added once; besides it only the changed line differs.
    std::string expected = "; by hand\r\n" + manyValues(40000) + "\"TemplateId\"=dword:0000002b\n\"V00007\"=dword:7\n";
    ASSERT_GT(after.size(), expected.size());
    EXPECT_EQ(after.substr(0, expected.size()), expected);
    EXPECT_EQ(after.compare(expected.size(), 4, "@=he"), 0);
    EXPECT_EQ(SettingsStore::readInt("V00007", -1), 7);
    EXPECT_EQ(SettingsStore::readInt("V00008", -1), 0);
    EXPECT_TRUE(problems().empty());
}

// A change that would make the file larger than the limit it reads is
// refused and said: the file stays as it was and keeps being read.
TEST_F(SettingsFileLimits, AChangeThatWouldPassTheLimitIsRefused) {
    SettingsStore::writeInt("TemplateId", 5);  // the key and its record
    std::string text = readWholeFile(keyFile());
    const std::string pad = "; " + std::string(FileSettingsBackend::kMaxFileBytes - text.size() - 4, '-') + "\n";
    text += pad;
    ASSERT_EQ(text.size(), FileSettingsBackend::kMaxFileBytes - 1);
    writeWholeFile(keyFile(), text);
    SettingsStore::writeInt("FullScreen", 1);
    EXPECT_EQ(readWholeFile(keyFile()), text);
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("would grow past 1 MiB: \"FullScreen\" is not stored"), std::string::npos)
        << problems()[0];
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 0), 0);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 5);
    // A change that keeps the size is taken.
    SettingsStore::writeInt("TemplateId", 6);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 6);
    EXPECT_EQ(readWholeFile(keyFile()).size(), text.size());
}

// The parse kept between reads is the file's as long as the file holds the
// same bytes: any change by hand, even one of the same size in the same
// instant, is read.
TEST_F(SettingsFileLimits, HandEditsBetweenReadsAreRead) {
    for (int value = 0; value < 20; ++value) {
        char line[64];
        std::snprintf(line, sizeof line, "\"TemplateId\"=dword:%08x\n", value);
        writeWholeFile(keyFile(), line);
        EXPECT_EQ(SettingsStore::readInt("TemplateId", -1), value);
    }
    SettingsStore::writeInt("DirectX", 1);
    writeWholeFile(keyFile(), "\"DirectX\"=dword:00000000\n");
    EXPECT_EQ(SettingsStore::readInt("DirectX", -1), 0);
}

// A writer killed between making its temporary file and renaming it leaves
// the file behind; the next writer removes those of our own name that have
// not been touched for a minute, and nothing else.
TEST_F(SettingsFileLimits, TheNextWriterRemovesWhatAKilledOneLeft) {
    SettingsStore::writeInt("TemplateId", 1);
    const time_t old = std::time(nullptr) - 2 * FileSettingsBackend::kStaleSeconds;
    auto make = [&](const std::string& name, bool stale) {
        writeWholeFile(home.file(name), "left over");
        if (stale) {
            struct utimbuf times = {old, old};
            ::utime(home.file(name).c_str(), &times);
        }
    };
    make("Tilbex1.settings.aB3xZ9", true);    // a dead writer's: removed
    make("Tilbex1.settings.Qw7Er1", false);   // a writer's of just now: kept
    make("Tilbex1.settings.aB3xZ", true);     // not our pattern: kept
    make("Tilbex1.settings.aB3xZ9x", true);
    make("Tilbex1.settings.aB3-Z9", true);
    make("Other.settings.aB3xZ9", true);
    make("notes.txt", true);
    ::mkdir(home.file("Tilbex1.settings.Dir123").c_str(), 0700);  // a folder: kept
    SettingsStore::writeInt("TemplateId", 2);
    std::vector<std::string> entries = home.entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Other.settings.aB3xZ9", "Tilbex1.settings", "Tilbex1.settings.Dir123",
                                                 "Tilbex1.settings.Qw7Er1", "Tilbex1.settings.aB3-Z9",
                                                 "Tilbex1.settings.aB3xZ", "Tilbex1.settings.aB3xZ9x",
                                                 "Tilbex1.settings.lock", "notes.txt"}));
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 2);
}

// Where nothing can be kept, the reads give their defaults, the writes are
// dropped, and whoever asked is told why.
TEST_F(SettingsFileLimits, WhereNothingCanBeKeptTheReasonIsReported) {
    const struct {
        const char* name;
        void (*make)(const std::string& file);
        const char* reason;
    } cases[] = {
        {"the settings file is a folder", [](const std::string& f) { ::mkdir(f.c_str(), 0700); }, "is a folder"},
        {"the settings file is too large",
         [](const std::string& f) { writeWholeFile(f, std::string(FileSettingsBackend::kMaxFileBytes + 1, '#')); },
         "is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::removeTree(keyFile());
        c.make(keyFile());
        problems().clear();
        EXPECT_EQ(SettingsStore::readInt("TemplateId", 9), 9);
        SettingsStore::writeInt("TemplateId", 3);
        EXPECT_EQ(SettingsStore::readInt("TemplateId", 9), 9);
        ASSERT_FALSE(problems().empty());
        for (const std::string& p : problems()) EXPECT_NE(p.find(c.reason), std::string::npos) << p;
    }
    // A folder that cannot be made: below a file.
    writeWholeFile(home.file("file"), "");
    FileSettingsBackend below(home.file("file") + "/tilbex");
    SettingsStore::setBackend(&below);
    problems().clear();
    SettingsStore::writeInt("TemplateId", 3);
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("cannot be made: Not a directory"), std::string::npos) << problems()[0];
}

// Duplicates: the later line counts, also after a rewrite, and a file read
// and written back without change reads the same.
TEST(SettingsFileText, TheLaterLineOfANameCountsAndStaysLater) {
    SettingsFile file;
    file.parse("\"A\"=dword:1\n\"a\"=dword:2\njunk\n\"B\"=\"x\"\n\"A\"=dword:3\n");
    ASSERT_NE(file.find("A"), nullptr);
    EXPECT_EQ(file.find("A")->data[0], 3);
    const uint8_t four[] = {4, 0, 0, 0};
    file.set("a", kSettingsNumber, four, 4);
    EXPECT_EQ(file.format(), "\"A\"=dword:1\n\"a\"=dword:2\njunk\n\"B\"=\"x\"\n\"A\"=dword:00000004\n");
    SettingsFile again;
    again.parse(file.format());
    EXPECT_EQ(again.find("A")->data[0], 4);
    EXPECT_EQ(again.format(), file.format());
}

}  // namespace
