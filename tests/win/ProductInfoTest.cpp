// The product record as the module's version resource and file give it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "settings/ProductInfo.h"
#include "settings/ProductValues.h"
#include "settings/win/ModuleProductInfo.h"

namespace {

// Reads four bytes with the lowest first, so 01 02 00 00 gives 1 + 2 * 256 = 513. The top byte is
// widened to unsigned before its shift, since a value of 0x80 or more moved up 24 bits would not
// fit a signed int.
uint32_t wordAt(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

TEST(ModuleProductInfo, FillsTheRecordFromTheVersionResourceAndTheModuleFile) {
    // The record is filled from the running test program itself, so the expected values are the
    // macros this program was built with.
    ModuleProductInfo::install(GetModuleHandleA(nullptr));
    const ProductInfo& info = ProductInfo::instance();
    struct Case {
        const char* field;
        const char* expected;
    } cases[] = {
        {info.CompanyName, TILBEX_COMPANY_NAME},       {info.CompanyURL, TILBEX_COMPANY_URL},
        {info.CompanyRegURL, TILBEX_COMPANY_REG_URL},  {info.CompanyEmail, TILBEX_COMPANY_EMAIL},
        {info.LegalCopyright, TILBEX_LEGAL_COPYRIGHT}, {info.OriginalFilename, TILBEX_ORIGINAL_FILENAME},
        {info.ProductName, TILBEX_PRODUCT_NAME},       {info.ProductId, TILBEX_PRODUCT_ID},
        {info.ProductEdition, TILBEX_PRODUCT_EDITION}, {info.ProductURL, TILBEX_PRODUCT_URL},
        {info.FileDescription, TILBEX_FILE_DESCRIPTION},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.field, c.expected);
    EXPECT_LE(std::strlen(info.ProductId), 20u);
    EXPECT_EQ(info.versionMajor, uint32_t(TILBEX_VERSION_MAJOR));
    EXPECT_EQ(info.versionMinor, uint32_t(TILBEX_VERSION_MINOR));
    EXPECT_EQ(info.versionBuild, uint32_t(TILBEX_VERSION_BUILD));
    EXPECT_EQ(info.versionRevision, uint32_t(TILBEX_VERSION_REVISION));

    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Opened for reading and shared for reading, as the file is the image of the process that is
    // running.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created;
    ASSERT_TRUE(GetFileTime(file, &created, nullptr, nullptr));
    CloseHandle(file);
    EXPECT_EQ(info.moduleCreationTime.lowDateTime, created.dwLowDateTime);
    EXPECT_EQ(info.moduleCreationTime.highDateTime, created.dwHighDateTime);
    // Two zero times would also compare equal above; a real creation time has a nonzero high half.
    EXPECT_NE(info.moduleCreationTime.highDateTime, 0u);

    // The stored form, field by field at its offsets.
    uint8_t record[ProductInfo::kRecordSize];
    // The array starts uninitialised, so every byte checked below must have been written by
    // serialize(), the padding included.
    info.serialize(record);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 0), TILBEX_COMPANY_NAME);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 396), TILBEX_PRODUCT_NAME);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 437), TILBEX_PRODUCT_ID);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 580), TILBEX_FILE_DESCRIPTION);
    // Bytes 681 to 683 fill the gap between the last text and the first number at 684, the next
    // multiple of four. They must be zero, not whatever the buffer held.
    for (int i = 681; i < 684; ++i) EXPECT_EQ(record[i], 0) << i;
    EXPECT_EQ(wordAt(record + 684), uint32_t(TILBEX_VERSION_MAJOR));
    EXPECT_EQ(wordAt(record + 688), uint32_t(TILBEX_VERSION_MINOR));
    EXPECT_EQ(wordAt(record + 692), uint32_t(TILBEX_VERSION_BUILD));
    EXPECT_EQ(wordAt(record + 696), uint32_t(TILBEX_VERSION_REVISION));
    EXPECT_EQ(wordAt(record + 700), created.dwLowDateTime);
    // The low half of the time comes before the high half, and this last word covers bytes 704 to
    // 707, so the record needs at least 708 bytes.
    EXPECT_EQ(wordAt(record + 704), created.dwHighDateTime);
}

}  // namespace
