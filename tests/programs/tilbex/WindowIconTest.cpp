#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/tilbex/WindowIcon.h"
#include "tests/support/TempFolder.h"

namespace {

// The icon built into the program is the module's icon file: its 32-pixel
// picture, the frame's corner clear and the painting in its middle opaque.
TEST(WindowIcon, TheBuiltInIconIsTheModulesIcon) {
    WindowIcon icon = WindowIcon::builtIn();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    std::string file = readWholeFile(std::string(TILBEX_SOURCE_DIR) + "/resources/icon100.ico");
    WindowIcon fromFile = WindowIcon::fromIco(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size()), 32);
    EXPECT_EQ(icon.pixels, fromFile.pixels);
    EXPECT_EQ(icon.pixels[0] >> 24, 0u);                // above the frame: transparent
    EXPECT_EQ(icon.pixels[16 * 32 + 16] >> 24, 0xFFu);  // the painting
    WindowIcon small = WindowIcon::fromIco(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size()), 16);
    EXPECT_EQ(small.width, 16);
}

// A file that is not a whole icon gives no icon, and is never read past its end.
TEST(WindowIcon, BrokenFilesGiveNone) {
    std::string file = readWholeFile(std::string(TILBEX_SOURCE_DIR) + "/resources/icon100.ico");
    ASSERT_GT(file.size(), 100u);
    auto decode = [](std::string bytes) {
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());  // exactly its size, for the sanitizer
        return WindowIcon::fromIco(copy.data(), uint32_t(copy.size()), 32).pixels.size();
    };
    std::string badType = file, farOffset = file, shortLength = file;
    badType[2] = 2;                              // a cursor, not an icon
    for (size_t e = 6; e + 16 <= 6 + 16 * 2; e += 16) farOffset[e + 15] = char(0x7F);
    for (size_t e = 6; e + 16 <= 6 + 16 * 2; e += 16) shortLength[e + 8] = 10, shortLength[e + 9] = 0,
                                                       shortLength[e + 10] = 0, shortLength[e + 11] = 0;
    for (const std::string& bytes : {std::string(), file.substr(0, 5), file.substr(0, 30), file.substr(0, file.size() - 200),
                                     badType, farOffset, shortLength})
        EXPECT_EQ(decode(bytes), 0u) << bytes.size();
}

}  // namespace
