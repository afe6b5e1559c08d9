// The module's resources as the system and the program look them up.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"

namespace {

// Gives the string with this number from the test's own module. LoadStringA answers 0 for a number
// it does not find, which becomes an empty string here, so the checks for non-empty texts below
// are checks that the entry exists. Texts of more than 511 characters would be cut to fit the
// buffer and its terminator.
std::string loadString(UINT id) {
    char text[512] = {};
    int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

TEST(Resources, CarryTheStringTableWithItsTexts) {
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {1, "Museum of Tilbex"},
        {8704, "unknown error"},
        {8706, "Error in line %u: %s %s"},
        {8712, "more parameters are required"},
        {9216, "DirectX option requires true color (32 bit) display mode to be set. If it's already set, try to "
               "update DirectX drivers."},
        {9217, "DirectX option improves video performance. It makes the animation to show smoother. It's "
               "recommended for full-screen mode."},
        {9224, "No picture"},
        {9226, "You have made an error in the script. Fix it and than expose it."},
        {9229, "Congratulations! You did a great job! But it's too large to be sent to the server, sorry."},
    };
    for (const Case& c : cases) EXPECT_EQ(loadString(c.id), c.text) << c.id;
    for (UINT id = 8704; id <= 8712; ++id) EXPECT_FALSE(loadString(id).empty()) << id;
    // Written out one by one because the numbers have a gap: 9218 and 9219 are not among them.
    for (UINT id : {9216, 9217, 9220, 9221, 9222, 9223, 9224, 9225, 9226, 9227, 9228, 9229, 9230})
        EXPECT_FALSE(loadString(id).empty()) << id;
    // The contribution page is an https address on a domain reserved for examples.
    std::string address = loadString(9230);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
    EXPECT_NE(address.find("example."), std::string::npos) << address;
}

TEST(Resources, CarryTheIconAndTheConfigurationDialog) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(14)), nullptr);  // group icon
    // FindResourceA only proves that the entry is listed; loading the icon also proves that its
    // image can be used.
    EXPECT_NE(LoadIconA(module, MAKEINTRESOURCEA(100)), nullptr);
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(2003), MAKEINTRESOURCEA(5)), nullptr);  // dialog
}

TEST(Resources, CarryTheVersionStringsOfTheProduct) {
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    DWORD handle = 0;
    // The size is asked for first, because the caller supplies the buffer for the whole version
    // block.
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));
    for (const char* key : {"CompanyName", "CompanyURL", "CompanyRegURL", "CompanyEmail", "LegalCopyright",
                            "OriginalFilename", "ProductName", "ProductId", "ProductEdition", "ProductURL",
                            "FileDescription"}) {
        // The block's name is a language and a code page in hexadecimal: 0409 is US English and
        // 04b0 is 1200, Unicode. A resource compiled under another pair would not be found by this
        // query.
        std::string query = std::string("\\StringFileInfo\\040904b0\\") + key;
        void* value = nullptr;
        UINT length = 0;
        // The value returned points into data and is not a copy, so data must stay alive and
        // unchanged while it is read.
        ASSERT_TRUE(VerQueryValueA(data.data(), query.c_str(), &value, &length)) << key;
        // The length counts the terminating zero, so an empty string gives 1 and a real text gives
        // more.
        EXPECT_GT(length, 1u) << key;
        if (std::string(key) == "ProductId") {
            EXPECT_LE(std::string(static_cast<char*>(value)).size(), 20u);
        }
        if (std::string(key) == "ProductName") {
            EXPECT_STREQ(static_cast<char*>(value), "Museum of Tilbex");
        }
    }
}

}  // namespace
