#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The text form of one product's settings in the per-user folder, in the
// spirit of a registry export, one value per line:
//   "TemplateId"=dword:0000002a     a 32-bit number
//   "FullScreen"="1"                a text
//   "Blob"=hex:01,02,ff             bytes
//   "Other"=hex(7):41,00            bytes of another kind (the number in hex)
//   @=hex:...                       the key's default value
// Lines starting with ';' or '#', blank lines and lines that cannot be read
// are kept as they are and hold no value. Names are compared ignoring ASCII
// case; when a name appears twice the later line counts. A value's line is
// written anew only when the value is set: every other line is written back
// as it was read, so a rewrite grows the file by no more than its change.
// Reading and finding take time in proportion to the text.
class SettingsFile {
public:
    struct Value {
        std::string name;  // empty: the default value
        uint32_t type = 0;
        std::vector<uint8_t> data;
    };

    // Reads the text of a file; never fails, unreadable lines just hold no value.
    void parse(const std::string& text);
    std::string format() const;

    const Value* find(const std::string& name) const;
    void set(const std::string& name, uint32_t type, const uint8_t* data, uint32_t size);

    static bool sameName(const std::string& a, const std::string& b);

private:
    struct Line {
        std::string verbatim;  // the line as read: written back unless the value was set
        int value = -1;        // index into values_, or -1 for a line without value
        bool changed = false;  // written from the value
    };
    struct Entry {
        Value value;
        size_t line = 0;  // the line that holds it
    };
    static std::string key(const std::string& name);
    void setAt(const std::string& name, uint32_t type, const uint8_t* data, uint32_t size, std::string* verbatim);

    std::vector<Line> lines_;
    std::vector<Entry> values_;
    std::unordered_map<std::string, size_t> index_;  // lower-case name to values_
};
