// The module's HTML pages as resources, and how About and Help open them when
// no browser object can be had: written out to the user's temporary files and
// handed to the system's handler (here a recorder).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/win/ModulePage.h"
#include "ui/win/PageFiles.h"
#include "tests/win/TestFiles.h"

namespace {

// The files of resources/pages, read through Wine's drive for the Unix root.
std::string pagesFolder() { return std::string("Z:") + TILBEX_SOURCE_DIR + "/resources/pages/"; }

// Lists the plain files of the source folder, leaving out directories, among them the "." and ".."
// entries. A folder that cannot be searched gives an empty list, so callers that loop over the
// result would then check nothing.
std::vector<std::string> pageFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((pagesFolder() + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Copies an HTML resource by its stored size, so zero bytes inside a picture do not cut it short.
// A name the module lacks gives an empty string. The locked data belongs to the module and needs
// no freeing.
std::string resource(const char* name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(23));
    if (!found) return std::string();
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
}

TEST(ModulePages, EveryPageFileIsAResourceOfTypeHtmlWithItsBytes) {
    const std::vector<std::string> names = pageFiles();
    // The lower bound also keeps the loop from passing on an empty list when the folder is not
    // found.
    ASSERT_GE(names.size(), 26u);  // about.html, script.html, toc.html and the subjects, with their files
    for (const std::string& name : names) {
        const std::string bytes = resource(name.c_str());
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, TestFiles::read(pagesFolder() + name)) << name;
    }
    for (const char* page : {"about.html", "script.html", "toc.html", "basics.html", "contribute.html", "tilbex.css"})
        EXPECT_FALSE(resource(page).empty()) << page;
}

TEST(ModulePages, TheReferenceIsAFramesetOfContentsAndDocument) {
    const std::string frameset = resource("script.html");
    EXPECT_NE(frameset.find("<frameset cols=\"180,*\">"), std::string::npos);
    EXPECT_NE(frameset.find("<frame name=\"toc\" src=\"toc.html\">"), std::string::npos);
    EXPECT_NE(frameset.find("<frame name=\"document\" src=\"basics.html\">"), std::string::npos);
    // The contents open every subject in the document frame.
    const std::string toc = resource("toc.html");
    for (const char* subject : {"basics", "number", "string", "set", "passport", "comment", "paint", "pause", "color",
                                "sga", "attractor", "harmonic", "fourier", "pyramid", "matrix", "scene", "show",
                                "shade", "screen", "fadeout", "flash", "sample", "contribute"}) {
        // The target must match the frame's name in script.html; for "basics" the text sought is
        // href="basics.html" target="document".
        const std::string link = std::string("href=\"") + subject + ".html\" target=\"document\"";
        EXPECT_NE(toc.find(link), std::string::npos) << subject;
        EXPECT_FALSE(resource((std::string(subject) + ".html").c_str()).empty()) << subject;
    }
}

// The temporary files of these tests go to a folder of their own.
class PageFallback : public ::testing::Test {
protected:
    // Forces the fallback path: the browser creator yields no browser, and the opener records the
    // path in place of starting a program. TMP and TEMP are redirected because GetTempPath reads
    // them, so the code under test writes below this fixture's own folder.
    void SetUp() override {
        char base[MAX_PATH];
        // Must come before the variables are changed, since TearDown restores this path. The
        // result ends in a backslash, so names can be appended directly.
        GetTempPathA(sizeof base, base);
        saved = base;
        temporary = saved + "tilbex-page-test\\";
        CreateDirectoryA(temporary.c_str(), nullptr);
        SetEnvironmentVariableA("TMP", temporary.c_str());
        SetEnvironmentVariableA("TEMP", temporary.c_str());
        folder = temporary + "Tilbex pages\\";
        // Clears what an interrupted earlier run may have left behind.
        removeFolder();
        BrowserBox::setCreator([]() -> IWebBrowser2* { return nullptr; });
        opened.clear();
        opens = 0;
        answer = true;
        // The lambda captures nothing and reaches its record through the fixture's static members.
        PageFiles::setOpener([](const char* path) {
            opened = path;
            ++opens;
            return answer;
        });
    }
    void TearDown() override {
        BrowserBox::setCreator(nullptr);
        PageFiles::setOpener(nullptr);
        // The inner folder goes first, because RemoveDirectory removes only empty directories.
        removeFolder();
        RemoveDirectoryA(temporary.c_str());
        SetEnvironmentVariableA("TMP", saved.c_str());
        SetEnvironmentVariableA("TEMP", saved.c_str());
    }
    // Deletes the known page files by name, then the folder, which must be empty by then. The last
    // call drops the trailing backslash to remove a plain file of the folder's name, such as one
    // test puts there. Calls that find nothing simply fail, so it can run at any point.
    void removeFolder() {
        for (const std::string& name : pageFiles()) DeleteFileA((folder + name).c_str());
        DeleteFileA((folder + "stale.txt").c_str());
        RemoveDirectoryA(folder.c_str());
        DeleteFileA(folder.substr(0, folder.size() - 1).c_str());
    }

    std::string saved, temporary, folder;
    // Static members outlive each test's fixture object, so SetUp has to reset them.
    static std::string opened;
    static int opens;
    static bool answer;
};
std::string PageFallback::opened;
int PageFallback::opens;
bool PageFallback::answer;

TEST_F(PageFallback, WritesEveryPageFileAndOpensThePage) {
    std::unique_ptr<BrowserBox> box;
    EXPECT_EQ(openModulePage(box, GetModuleHandleA(nullptr), ModulePage::kAbout), PageOpened::InDefaultHandler);
    // The box stays empty when no browser can be had, so the same pointer serves for the next
    // opening.
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(opened, folder + "about.html");
    for (const std::string& name : pageFiles())
        EXPECT_EQ(TestFiles::read(folder + name), TestFiles::read(pagesFolder() + name)) << name;

    // Help: the reference, its contents and its pages, from the same folder.
    // Files left from before are written anew.
    { FILE* f = std::fopen((folder + "toc.html").c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    EXPECT_EQ(openModulePage(box, GetModuleHandleA(nullptr), ModulePage::kScriptReference),
              PageOpened::InDefaultHandler);
    EXPECT_EQ(opened, folder + "script.html");
    // Only script.html is handed to the opener, yet the changed toc.html must be restored too:
    // each opening writes the whole set, not just the page asked for.
    EXPECT_EQ(TestFiles::read(folder + "toc.html"), TestFiles::read(pagesFolder() + "toc.html"));
    EXPECT_EQ(opens, 2);
}

TEST_F(PageFallback, OpensNothingWhenTheFilesCannotBeWrittenOrOpened) {
    std::unique_ptr<BrowserBox> box;
    // A file where the folder goes.
    { FILE* f = std::fopen(folder.substr(0, folder.size() - 1).c_str(), "wb"); std::fputs("x", f); std::fclose(f); }
    // The plain file keeps the directory from being created, and the opener must not be called for
    // a page that was never written.
    EXPECT_EQ(openModulePage(box, GetModuleHandleA(nullptr), ModulePage::kAbout), PageOpened::Nothing);
    EXPECT_EQ(opens, 0);
    DeleteFileA(folder.substr(0, folder.size() - 1).c_str());

    // A folder where a page goes.
    CreateDirectoryA(folder.c_str(), nullptr);
    // A directory of the page's name cannot be opened for writing as a file.
    CreateDirectoryA((folder + "about.html").c_str(), nullptr);
    EXPECT_EQ(openModulePage(box, GetModuleHandleA(nullptr), ModulePage::kAbout), PageOpened::Nothing);
    EXPECT_EQ(opens, 0);
    RemoveDirectoryA((folder + "about.html").c_str());

    // The handler refuses.
    answer = false;
    // This time the files can be written, so the opener is reached once; its refusal alone turns
    // the result into Nothing.
    EXPECT_EQ(openModulePage(box, GetModuleHandleA(nullptr), ModulePage::kAbout), PageOpened::Nothing);
    EXPECT_EQ(opens, 1);

    // A page the module does not carry.
    answer = true;
    const ModulePage missing = {"Missing", 100, 100, false, "missing.html"};
    EXPECT_EQ(openModulePage(box, GetModuleHandleA(nullptr), missing), PageOpened::Nothing);
    // Still 1 from the refusal above: for an unknown page the opener is not reached, even though
    // it would now accept.
    EXPECT_EQ(opens, 1);
}

TEST_F(PageFallback, OpensNothingWithoutTheModulesFileName) {
    std::unique_ptr<BrowserBox> box;
    // A handle that names no module: no file name, so no address.
    EXPECT_EQ(openModulePage(box, reinterpret_cast<HMODULE>(0x10), ModulePage::kAbout), PageOpened::Nothing);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(opens, 0);
}

// Letters, digits, hyphens, underscores and single inner dots pass. Separators, a drive prefix or
// ".." could lead out of a folder the name is appended to, and Windows drops a trailing dot, so
// "name." would end up as a different file. The empty name, a leading dot, blanks and percent
// signs are refused as well.
TEST(PageFiles, TakeOnlyPlainNames) {
    for (const char* name : {"about.html", "toc.html", "fade-out.gif", "a_b.png", "x"})
        EXPECT_TRUE(PageFiles::isPlainName(name)) << name;
    for (const char* name : {"", ".", "..", "../x.html", "..\\x.html", "a/b.html", "a\\b.html", "C:x.html", ".hidden",
                             "a..b", "name.", "a b.html", "x%2f.html"})
        EXPECT_FALSE(PageFiles::isPlainName(name)) << name;
}

}  // namespace
