// The settings store and the product record take what the program installs
// at start; without it the store has no place and answers defaults, and the
// record's time is zero.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "collection/posix/PosixBackends.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "tests/support/TempFolder.h"

namespace {

// Shared by the callbacks, which capture nothing: gProblem keeps the last report, gAsked counts
// the calls of countedPlatform, and gPlatform is what it returns, not owned.
std::string gProblem;
int gAsked = 0;
FileSettingsBackend* gPlatform = nullptr;

SettingsBackend* countedPlatform() {
    ++gAsked;
    return gPlatform;
}

class PlatformStore : public ::testing::Test {
protected:
    void SetUp() override {
        gProblem.clear();
        gAsked = 0;
        SettingsStore::setProblemReport([](const std::string& problem) { gProblem = problem; });
    }
    // The backends are locals of the test and already destroyed here, so the pointers to them are
    // dropped before the regular sources are installed again for later tests.
    void TearDown() override {
        SettingsStore::setProblemReport(nullptr);
        SettingsStore::setBackend(nullptr);
        gPlatform = nullptr;
        installPosixBackends();
    }
};

TEST_F(PlatformStore, WithoutOneValuesReadAsTheirDefaultsAndWritesAreDropped) {
    SettingsStore::setPlatformBackend(nullptr);
    EXPECT_EQ(nullptr, SettingsStore::backend());
    SettingsStore::writeInt("TemplateId", 42);
    // The write is dropped but not silently: the report receives the reason.
    EXPECT_EQ("the settings store cannot be used", gProblem);
    EXPECT_EQ(-7, SettingsStore::readInt("TemplateId", -7));
}

TEST_F(PlatformStore, IsAskedAtEachUseAndAChosenStoreGoesFirst) {
    // The folders are declared before the backends, so they are removed after them.
    TempFolder platformHome, chosenHome;
    FileSettingsBackend platform(platformHome.path()), chosen(chosenHome.path());
    SettingsStore::setPlatformBackend(&countedPlatform);
    EXPECT_EQ(0, gAsked);  // installing asks nothing: the place may be chosen later
    gPlatform = &platform;

    SettingsStore::writeInt("TemplateId", 41);
    EXPECT_GT(gAsked, 0);
    SettingsStore::setBackend(&chosen);
    // The chosen store is still empty, so the 41 kept in the platform's store does not show.
    EXPECT_EQ(0, SettingsStore::readInt("TemplateId", 0));
    SettingsStore::writeInt("TemplateId", 42);
    // Counted after the write, so the next check covers the read alone: a chosen store answers
    // without the platform being asked.
    const int askedBefore = gAsked;
    EXPECT_EQ(42, SettingsStore::readInt("TemplateId", 0));
    EXPECT_EQ(askedBefore, gAsked);

    SettingsStore::setBackend(nullptr);  // back to the platform's own
    // Still 41: the 42 went only to the chosen store.
    EXPECT_EQ(41, SettingsStore::readInt("TemplateId", 0));
    EXPECT_TRUE(gProblem.empty()) << gProblem;
}

TEST(ProductRecordTime, ZeroWithoutASourceAndTheProgramFilesOtherwise) {
    ProductInfo::setSource(nullptr);
    ProductInfo::setProgramTimeSource(nullptr);
    FileTime none = ProductInfo::instance().moduleCreationTime;
    EXPECT_EQ(0u, none.lowDateTime);
    EXPECT_EQ(0u, none.highDateTime);

    installPosixBackends();
    const FileTime t = ProductInfo::instance().moduleCreationTime;
    // The high half is widened before the shift; in 32 bits a shift by 32 would be undefined.
    const uint64_t ticks = uint64_t(t.highDateTime) << 32 | t.lowDateTime;
#if defined(__linux__)
    // 100 ns ticks since 1601: after 2020 and not after now.
    const uint64_t y2020 = (1577836800ull + 11644473600ull) * 10000000ull;
    // 11644473600 is the number of seconds from 1601 to 1970. The extra second allows for the
    // fraction that std::time cuts off.
    const uint64_t now = (uint64_t(std::time(nullptr)) + 11644473600ull + 1) * 10000000ull;
    EXPECT_GT(ticks, y2020);
    EXPECT_LE(ticks, now);
#else
    // Elsewhere the time stays zero even with the backends installed.
    EXPECT_EQ(0u, ticks);
#endif
}

}  // namespace
