// The script texts as the module carries them, and the museum built from them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "collection/CollectionDigest.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "collection/win/ModuleScripts.h"
#include "script/Template.h"
#include "settings/win/ModuleProductInfo.h"
#include "tests/win/TestSettings.h"
#include "tests/win/TestFiles.h"

namespace {

// A file of the source tree, read through Wine's drive for the Unix root.
std::string sourceFile(const char* name) {
    return TestFiles::read(std::string("Z:") + TILBEX_SOURCE_DIR + "/resources/" + name);
}

class ModuleScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSettings::install();
        ModuleProductInfo::install(GetModuleHandleA(nullptr));
        ModuleScripts::install(GetModuleHandleA(nullptr));
        // The museum is shared by the whole process and outlives a test. Releasing it here, and
        // again in TearDown, makes the next instance() build it anew from the settings and scripts
        // just installed.
        Museum::release();
    }
    void TearDown() override { Museum::release(); }
};

TEST_F(ModuleScriptsTest, FindsTheThreeTextsByTheirNumbers) {
    struct Case {
        uint32_t name;
        const char* file;
    } cases[] = {{1, "prelude.tbs"}, {2, "collection.tbs"}, {3, "sample.tbs"}};
    for (const Case& c : cases) {
        const unsigned char* bytes = nullptr;
        size_t size = 0;
        ASSERT_TRUE(ModuleScripts::find(c.name, bytes, size)) << c.file;
        std::string expected = sourceFile(c.file);
        ASSERT_FALSE(expected.empty()) << c.file;
        // The bytes are compared by their reported size, not as a C string, so an embedded NUL or
        // a surplus byte at the end would count as a difference. ScriptResource must further
        // provide a NUL just past the text, at index length(), which is checked below.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), expected) << c.file;

        ScriptResource resource(c.name);
        ASSERT_NE(resource.text(), nullptr);
        EXPECT_EQ(resource.length(), expected.size());
        EXPECT_EQ(resource.text()[resource.length()], '\0');
    }
    // 4 is the first number after the three texts. find() answers false for it, and ScriptResource
    // turns the same miss into a null text.
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    EXPECT_FALSE(ModuleScripts::find(4, bytes, size));
    EXPECT_EQ(ScriptResource(4).text(), nullptr);
}

TEST_F(ModuleScriptsTest, TheCollectionInTheModuleHasTheShippedDigest) {
    ScriptResource collection(ScriptResource::kCollection);
    ASSERT_NE(collection.text(), nullptr);
    EXPECT_EQ(collectionDigest(collection.text()), expectedCollectionDigest());

    Museum* museum = Museum::instance();
    ASSERT_NE(museum, nullptr);
    // Every painting of the shipped text, and the two playlists (the build
    // folder holds no painting of the user's).
    const size_t paintings = Museum::splitCollection(sourceFile("collection.tbs").c_str()).size();
    ASSERT_GT(paintings, 0u);
    // The playlists add two to the count and are skipped by the loop below: with 10 paintings,
    // count() is 12 and the loop visits positions 2 to 11.
    EXPECT_EQ(museum->count(), paintings + 2);
    EXPECT_NE(museum->find(0), nullptr);
    EXPECT_NE(museum->find(1), nullptr);
    for (uint32_t i = 2; i < museum->count(); ++i) {
        ASSERT_NE(museum->at(i), nullptr) << i;
        EXPECT_TRUE(museum->at(i)->isEnabled()) << museum->at(i)->catalogNumber();
    }
}

TEST_F(ModuleScriptsTest, TheUsersPaintingLiesInTheApplicationDataFolderAndFormerlyBesideTheModule) {
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string beside(module);
    // The + 1 keeps the backslash, so "C:\t\a.exe" becomes "C:\t\MyScript.tbs".
    beside = beside.substr(0, beside.find_last_of('\\') + 1) + "MyScript.tbs";
    std::string path;
    ASSERT_TRUE(ModuleScripts::moduleScriptPath(path));
    EXPECT_EQ(path, beside);
    ASSERT_NE(Museum::formerScriptPath(), nullptr);
    EXPECT_EQ(std::string(Museum::formerScriptPath()), beside);

    char appData[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("APPDATA", appData, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_TRUE(ModuleScripts::userScriptPath(path));
    EXPECT_EQ(path, std::string(appData, length) + "\\Tilbex\\MyScript.tbs");
    ASSERT_NE(Museum::userScriptPath(), nullptr);
    EXPECT_EQ(std::string(Museum::userScriptPath()), path);

    // A folder of the user's own whose name fills the path: no place.
    SetEnvironmentVariableA("APPDATA", ("C:\\" + std::string(240, 'x')).c_str());
    // The folder has 3 + 240 = 243 characters and "\Tilbex\MyScript.tbs" adds 20, which makes 263,
    // more than the 260 of MAX_PATH. This is an EXPECT and not an ASSERT so that a failure still
    // reaches the next line, which restores APPDATA for the rest of the process.
    EXPECT_FALSE(ModuleScripts::userScriptPath(path));
    SetEnvironmentVariableA("APPDATA", std::string(appData, length).c_str());
}

}  // namespace
