// What the program hands the collection at start: where the user's painting
// lies, and how a script file is read. Without a platform there is no place
// for the painting; the standard library's reading and the POSIX one agree
// on every kind of file, except that only the POSIX one opens a pipe at all
// (without blocking) and tells it from a file on the open descriptor.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "collection/Museum.h"
#include "collection/ScriptFile.h"
#include "collection/posix/PosixBackends.h"
#include "collection/posix/PosixScriptFile.h"
#include "tests/support/TempFolder.h"

namespace {

struct InstalledAgainAfter {
    ~InstalledAgainAfter() {
        Museum::setUserScriptPathSource(nullptr);
        ScriptFile::setReader(nullptr);
        installPosixBackends();
    }
};

TEST(PlatformPlaces, WithoutAPlatformThereIsNoPlaceForTheUsersPainting) {
    InstalledAgainAfter restore;
    Museum::setUserScriptPathSource(nullptr);
    Museum::setPlatformUserScriptPathSource(nullptr);
    EXPECT_EQ(nullptr, Museum::userScriptPath());
    std::string text = "left over";
    EXPECT_EQ(ScriptFile::Problem::Missing, Museum::readUserScript(text));
    EXPECT_TRUE(text.empty());
}

TEST(PlatformPlaces, ThePaintingLiesInTheSettingsFolderUnlessAProgramChoosesAnother) {
    InstalledAgainAfter restore;
    const char* before = std::getenv("TILBEX_HOME");
    const std::string kept = before ? before : "";
    ::setenv("TILBEX_HOME", "/museum/home", 1);
    Museum::setUserScriptPathSource(nullptr);
    installPosixBackends();  // forgets a path already found
    ASSERT_NE(nullptr, Museum::userScriptPath());
    EXPECT_STREQ("/museum/home/MyScript.tbs", Museum::userScriptPath());

    Museum::setUserScriptPathSource([](std::string& path) {
        path = "/elsewhere/MyScript.tbs";
        return true;
    });
    EXPECT_STREQ("/elsewhere/MyScript.tbs", Museum::userScriptPath());
    Museum::setUserScriptPathSource(nullptr);
    EXPECT_STREQ("/museum/home/MyScript.tbs", Museum::userScriptPath());
    if (before) ::setenv("TILBEX_HOME", kept.c_str(), 1);
    else ::unsetenv("TILBEX_HOME");
}

TEST(PlatformPlaces, BothReadersAgreeOnEveryKindOfFile) {
    InstalledAgainAfter restore;
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder.file(name), std::ios::binary) << text;
        return folder.file(name);
    };
    const std::string withNul("set red to 1\0binary", 19);
    struct Case {
        const char* what;
        std::string path;
        size_t limit;
        ScriptFile::Problem problem;
        std::string text;
    } cases[] = {
        {"a script", write("a.tbs", "set red to 1\r\n"), ScriptFile::kMaxBytes, ScriptFile::Problem::None, "set red to 1\r\n"},
        {"an empty file", write("empty.tbs", ""), ScriptFile::kMaxBytes, ScriptFile::Problem::None, ""},
        {"NUL bytes, read whole", write("nul.tbs", withNul), ScriptFile::kMaxBytes, ScriptFile::Problem::None, withNul},
        {"just at the limit", write("ten.tbs", "0123456789"), 10, ScriptFile::Problem::None, "0123456789"},
        {"one byte over", write("eleven.tbs", "0123456789A"), 10, ScriptFile::Problem::TooLarge, ""},
        {"no such file", folder.file("none.tbs"), ScriptFile::kMaxBytes, ScriptFile::Problem::Missing, ""},
        {"below a file", folder.file("a.tbs/b.tbs"), ScriptFile::kMaxBytes, ScriptFile::Problem::Missing, ""},
        {"a folder", folder.path(), ScriptFile::kMaxBytes, ScriptFile::Problem::NotAFile, ""},
        {"a device", "/dev/null", ScriptFile::kMaxBytes, ScriptFile::Problem::NotAFile, ""},
    };
    const ScriptFile::Reader readers[] = {nullptr, &readScriptFileNonBlocking};
    for (ScriptFile::Reader reader : readers) {
        ScriptFile::setReader(reader);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader ? "posix: " : "standard: ") + c.what);
            std::string text = "left over";
            EXPECT_EQ(c.problem, ScriptFile::read(c.path, text, c.limit));
            EXPECT_EQ(c.text, text);
        }
    }
    // A pipe with no writer: not a file, and nothing waits for a writer.
    const std::string pipe = folder.file("pipe.tbs");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    ScriptFile::setReader(&readScriptFileNonBlocking);
    std::string text;
    EXPECT_EQ(ScriptFile::Problem::NotAFile, ScriptFile::read(pipe, text));
}

}  // namespace
