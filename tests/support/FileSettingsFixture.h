#pragma once
#include <gtest/gtest.h>

#include <string>

#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "tests/support/TempFolder.h"

// The settings store over a file backend in a folder of the test's own,
// with the product id "Tilbex1".
class FileSettingsFixture : public ::testing::Test {
protected:
    // `subfolder` (with its leading slash) places the store below the test's folder.
    explicit FileSettingsFixture(const std::string& subfolder = std::string()) : backend{home.path() + subfolder} {}

    void SetUp() override {
        ASSERT_FALSE(home.path().empty());
        ProductInfo::setSource(&testSource);
        SettingsStore::setBackend(&backend);
    }
    void TearDown() override {
        SettingsStore::setBackend(nullptr);
        ProductInfo::setSource(nullptr);
    }
    std::string keyFile() const { return home.file("Tilbex1.settings"); }

    TempFolder home;
    FileSettingsBackend backend;

private:
    static void testSource(ProductInfo& r) { ProductInfo::setText(r.ProductId, "Tilbex1", 7); }
};
