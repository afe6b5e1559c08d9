// The user's painting is read from the user's own folder, and from the place
// of older installations only when the user's own file does not exist.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "collection/Museum.h"
#include "script/Template.h"
#include "tests/support/TestMuseum.h"

namespace {

struct UserScriptPlaceTest : ::testing::Test {
    TestMuseum fixture;
    static std::string& former() {
        static std::string p;
        return p;
    }
    void SetUp() override {
        former() = fixture.file("former.tbs");
        Museum::setFormerScriptPathSource([](std::string& out) {
            out = former();
            return true;
        });
    }
    void TearDown() override {
        Museum::release();
        Museum::setFormerScriptPathSource(nullptr);
    }
    static const char* titleOf500() {
        Museum::release();
        Template* t = Museum::instance()->find(500);
        return t ? t->title() : "(none)";
    }
};

TEST_F(UserScriptPlaceTest, TheUsersOwnFileFirstTheFormerPlaceWhenItDoesNotExist) {
    EXPECT_STREQ(titleOf500(), "(none)");
    std::string text;
    EXPECT_EQ(Museum::readUserScript(text), ScriptFile::Problem::Missing);

    writeWholeFile(former(), paintingScript("500", "Former"));
    EXPECT_STREQ(titleOf500(), "Former");
    EXPECT_EQ(Museum::readUserScript(text), ScriptFile::Problem::None);
    EXPECT_EQ(text, paintingScript("500", "Former"));

    fixture.writeUserScript(paintingScript("500", "Own"));
    EXPECT_STREQ(titleOf500(), "Own");

    // An own file that exists but cannot be read hides the former one: it is
    // the user's painting, and the editor must not take the other for it.
    ::unlink(TestMuseum::userPath().c_str());
    ASSERT_EQ(::mkdir(TestMuseum::userPath().c_str(), 0700), 0);
    EXPECT_EQ(Museum::readUserScript(text), ScriptFile::Problem::NotAFile);
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(titleOf500(), "(none)");
    ::rmdir(TestMuseum::userPath().c_str());
}

}  // namespace
