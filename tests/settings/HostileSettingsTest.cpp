// The settings file is outside input: anyone can edit it. A value of the
// wrong kind, a text that never ends, a line that cannot be read, or a file
// that is no settings file at all gives the setting's default (or, for a
// text, its leading number), and never disturbs the values around it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "settings/ProductInfo.h"
#include "settings/SettingsStore.h"
#include "settings/posix/FileSettingsBackend.h"
#include "tests/support/FileSettingsFixture.h"
#include "tests/support/TempFolder.h"

namespace {

class HostileSettings : public FileSettingsFixture {};

TEST_F(HostileSettings, AValueOfTheWrongFormReadsAsTheDefault) {
    struct Case {
        std::string line;  // the stored form of "TemplateId"
        int32_t expected;  // read with the default 7
    } cases[] = {
        // Texts: the leading number, or the default when the text cannot be read.
        {"\"TemplateId\"=\"12", 7},                 // the text never ends
        {"\"TemplateId\"=\"12\\", 7},               // ends in an escape
        {"\"TemplateId\"=\"1\\x2\"", 7},            // an escape that does not exist
        {"\"TemplateId\"=\"12\"34", 7},             // more after the closing quote
        {"\"TemplateId\"=\" 42 apples\"", 42},
        {"\"TemplateId\"=\"\"", 0},
        {"\"TemplateId\"=\"-99999999999\"", INT32_MIN},
        {"\"TemplateId\"=\"\\\"5\"", 0},            // no digit at the start
        {"\"TemplateId\"=hex(1):31,32", 12},        // a text without its NUL
        {"\"TemplateId\"=hex(1):33,00,39,00", 3},   // a NUL inside: the text ends there
        {"\"TemplateId\"=hex(1):", 0},              // an empty text
        {"\"TemplateId\"=\"" + std::string(300, '1') + "\"", 7},  // longer than a value may be
        // Numbers of the wrong size or form.
        {"\"TemplateId\"=dword:123456789", 7},      // nine digits
        {"\"TemplateId\"=dword:", 7},
        {"\"TemplateId\"=dword:-1", 7},
        {"\"TemplateId\"=dword:0000000g", 7},
        {"\"TemplateId\"=hex(4):05,00,00,00", 5},   // a number written as bytes
        {"\"TemplateId\"=hex(4):05,00", 7},         // too short for a number
        // Other kinds of value.
        {"\"TemplateId\"=hex:05,00,00,00", 7},
        {"\"TemplateId\"=hex(2):31,00", 7},
        {"\"TemplateId\"=hex(b):05,00,00,00,00,00,00,00", 7},
        {"\"TemplateId\"=hex:0", 7},                // half a byte
        {"\"TemplateId\"=hex(ffffffffff):00", 7},   // a kind of more than 32 bits
        // Lines that name no value.
        {"\"TemplateId", 7},
        {"\"TemplateId\"", 7},
        {"\"TemplateId\"=", 7},
        {"TemplateId=dword:00000005", 7},
        {"\"TemplateId\"=dword:00000005\r\"FullScreen\"=dword:00000001", 7},  // a lone carriage return
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeWholeFile(keyFile(), "\"LastWalked\"=dword:00000003\n" + c.line + "\n\"DirectX\"=\"1\"\n");
        EXPECT_EQ(SettingsStore::readInt("TemplateId", 7), c.expected);
        // The values around it read as written.
        EXPECT_EQ(SettingsStore::readInt("LastWalked", -1), 3);
        EXPECT_EQ(SettingsStore::readInt("DirectX", 0), 1);
    }
}

TEST_F(HostileSettings, AFileThatIsNoSettingsFileGivesDefaultsAndComesToNoHarm) {
    struct Case {
        const char* name;
        std::string text;
        int32_t expected;
    } cases[] = {
        {"empty", "", 7},
        {"only NUL bytes", std::string(4096, '\0'), 7},
        {"NUL bytes inside the line", std::string("\"TemplateId\"=dword:0000") + '\0' + "0005\n", 7},
        {"NUL bytes around a good line", std::string(100, '\0') + "\n\"TemplateId\"=dword:00000005\n" +
                                             std::string(100, '\0'), 5},
        {"no line end at all", "\"TemplateId\"=dword:00000005", 5},
        {"a very long line before a good one", std::string(500000, 'x') + "\n\"TemplateId\"=\"6\"\n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(keyFile(), c.text);
        EXPECT_EQ(SettingsStore::readInt("TemplateId", 7), c.expected);
        // A write keeps working and reads back.
        SettingsStore::writeInt("FullScreen", 1);
        EXPECT_EQ(SettingsStore::readInt("FullScreen", 0), 1);
        EXPECT_EQ(SettingsStore::readInt("TemplateId", 7), c.expected);
    }
}

}  // namespace
