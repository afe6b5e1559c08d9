// The settings store on the registry, with values of every kind stored by hand.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/win/ModuleProductInfo.h"
#include "tests/win/TestSettings.h"

namespace {

// The name is built from the ProductId, so it is right only after ModuleProductInfo::install() has
// run.
std::string keyName() { return TestSettings::keyOf(ProductInfo::instance().ProductId); }

class RegistrySettings : public ::testing::Test {
protected:
    void SetUp() override {
        TestSettings::install();
        ModuleProductInfo::install(GetModuleHandleA(nullptr));
        // This must come before the deletions: they act on a key named after the ProductId, and a
        // failed ASSERT leaves SetUp before anything is removed.
        ASSERT_STRNE(ProductInfo::instance().ProductId, "");
        // The results of both deletions are ignored, since the key may not exist yet, or the first
        // call may already have taken the key along with its contents.
        RegDeleteTreeA(HKEY_CURRENT_USER, keyName().c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, keyName().c_str());
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, keyName().c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, keyName().c_str());
    }

    // Stores a value the way a user or another program might, bypassing the store.
    static void store(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        // Opens the key or creates it if the store has not done so yet. A failed ASSERT leaves
        // only this helper; the calling test runs on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void storeText(const char* name, const std::string& text, bool withNul = true) {
        // The size counts the terminating NUL only if withNul is set, so "42" is stored as 3 bytes
        // or as 2.
        store(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + (withNul ? 1 : 0)));
    }
    static bool fetch(const char* name, DWORD& type, std::vector<BYTE>& data) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        DWORD size = 0;
        // The first query, without a buffer, yields the type and size, and the second fills the
        // data. A missing value leaves the size 0 and returns false, while an existing but empty
        // one returns true with no data.
        LONG result = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        data.resize(size);
        if (result == ERROR_SUCCESS && size)
            result = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }
};

TEST_F(RegistrySettings, ReadsNumbersFromTextsAndDoubleWordsAndDefaultsOtherwise) {
    struct Case {
        const char* text;
        int32_t expected;
    } texts[] = {
        {"3", 3}, {" -2x", -2}, {"abc", 0}, {"", 0}, {"  +17", 17}, {"2147483647", 2147483647},
    };
    for (const Case& c : texts) {
        storeText("TemplateId", c.text);
        EXPECT_EQ(SettingsStore::readInt("TemplateId", 99), c.expected) << '"' << c.text << '"';
    }

    DWORD all = 0xFFFFFFFF;
    store("LastWalked", REG_DWORD, &all, sizeof all);
    EXPECT_EQ(SettingsStore::readInt("LastWalked", 5), -1);
    DWORD fortyOne = 41;
    store("LastWalked", REG_DWORD, &fortyOne, sizeof fortyOne);
    EXPECT_EQ(SettingsStore::readInt("LastWalked", 5), 41);

    // As a double word these four bytes would read as 1. The default 7 shows that the type
    // decides, not the size or content; the REG_EXPAND_SZ "1" below is refused likewise, although
    // the same text as REG_SZ is read.
    const BYTE binary[4] = {1, 0, 0, 0};
    store("FullScreen", REG_BINARY, binary, sizeof binary);
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 7), 7);
    storeText("FullScreen", "1");
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 7), 1);
    store("FullScreen", REG_EXPAND_SZ, "1", 2);
    EXPECT_EQ(SettingsStore::readInt("FullScreen", 7), 7);

    EXPECT_EQ(SettingsStore::readInt("NoSuchValue", -1), -1);
}

TEST_F(RegistrySettings, NeverReadsATextPastItsEnd) {
    // A text stored without its terminating NUL is read as long as it is.
    storeText("TemplateId", "42", false);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 99), 42);
    // A text that nearly fills the buffer, with its digit in the last byte stored
    // (the registry may report one byte more for the NUL it adds).
    std::string full(257, ' ');
    // 257 blanks and the digit make 258 bytes. Losing the last one would leave only blanks and
    // give 0 instead of 8.
    full += '8';
    storeText("TemplateId", full, false);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 99), 8);
    // More than the buffer holds: the default.
    full.insert(0, "  ");
    // Now 260 characters and the NUL, 261 bytes in all, so the value is refused as a whole and not
    // cut to fit.
    storeText("TemplateId", full);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 99), 99);
    // A number cut short would still begin with 5, so getting 99 proves that no part of the text
    // was used.
    storeText("TemplateId", "5" + std::string(400, '0'));
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 99), 99);
}

TEST_F(RegistrySettings, WritesDoubleWords) {
    SettingsStore::writeInt("LastWalked", -1);
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(fetch("LastWalked", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data, (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SettingsStore::readInt("LastWalked", 0), -1);
    // 0 is written and read back against a default of 1, so a stored zero cannot be mistaken for a
    // missing value.
    SettingsStore::writeInt("DirectX", 0);
    EXPECT_EQ(SettingsStore::readInt("DirectX", 1), 0);
}

TEST_F(RegistrySettings, WritesTheProductRecordOnceAsTheDefaultValue) {
    DWORD type = 0;
    std::vector<BYTE> data;
    // The empty name addresses the key's default value. SetUp removed the key, so nothing is there
    // until the store is first used, and the read below is enough to write the record.
    EXPECT_FALSE(fetch("", type, data));
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 0);  // creates the key

    ASSERT_TRUE(fetch("", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    uint8_t record[ProductInfo::kRecordSize];
    ProductInfo::instance().serialize(record);
    // The size is asserted first because memcmp below reads a full record from data.
    ASSERT_EQ(data.size(), ProductInfo::kRecordSize);
    EXPECT_EQ(std::memcmp(data.data(), record, sizeof record), 0);

    // A default value that exists is left alone, whatever it holds.
    store("", REG_SZ, "old", 4);
    SettingsStore::writeInt("TemplateId", 45);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 45);
    ASSERT_TRUE(fetch("", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The value was stored as 4 bytes, so the expected string is built with its length to include
    // the NUL.
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("old", 4));
}

}  // namespace
