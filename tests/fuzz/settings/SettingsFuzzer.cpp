// Feeds any byte string to the settings file's reader as the text of a
// settings file: reads it, writes it back, reads that again, changes values
// of every kind and reads the result once more. What is written must read
// back as the same values, a file written back without change must be
// written the same again, and a change must change only its own value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/SettingsBackend.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool sameValue(const SettingsFile::Value* a, const SettingsFile::Value* b) {
    if (!a || !b) return a == b;
    return a->type == b->type && a->data == b->data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SettingsFile file;
    file.parse(text);
    const std::string once = file.format();
    SettingsFile again;
    again.parse(once);
    require(again.format() == once);

    // Names the input may hold, and a name and a value taken from its bytes
    // (the program's names are printable: only those are asked for).
    std::string taken;
    for (size_t i = 0; i < size && taken.size() < 12; ++i)
        if (data[i] >= 0x20 && data[i] < 0x7F) taken.push_back(char(data[i]));
    const std::string names[] = {"TemplateId", "templateid", "", "LastWalked", taken};
    for (const std::string& name : names) require(sameValue(file.find(name), again.find(name)));

    const uint8_t word[4] = {size > 0 ? data[0] : uint8_t(0), size > 1 ? data[1] : uint8_t(7), 0, 0xFF};
    const uint8_t* bytes = data;
    const uint32_t length = uint32_t(size < 300 ? size : 300);
    file.set("TemplateId", kSettingsNumber, word, 4);
    file.set(taken, kSettingsText, bytes, length);
    file.set("Blob", kSettingsBinary, bytes, length);
    file.set("Other", 0x7FFF0000u | (length & 0xFFFF), bytes, length);
    SettingsFile changed;
    changed.parse(file.format());
    require(sameValue(changed.find("TemplateId"), file.find("TemplateId")));
    require(sameValue(changed.find(taken), file.find(taken)));
    require(sameValue(changed.find("Blob"), file.find("Blob")));
    require(sameValue(changed.find("Other"), file.find("Other")));
    if (!SettingsFile::sameName(taken, "LastWalked"))
        require(sameValue(changed.find("LastWalked"), again.find("LastWalked")));
    require(changed.format() == file.format());

    // The leading number of a text value, as the store reads it.
    (void)SettingsStore::parseText(data, uint32_t(size < 0xFFFFFFFFu ? size : 0xFFFFFFFFu));
    return 0;
}
