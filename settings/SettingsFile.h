#pragma once
#include <cstdint>
#include <string>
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
// case; when a name appears twice the later line counts.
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
        std::string verbatim;  // used when value is -1
        int value = -1;        // index into values_
    };
    std::vector<Line> lines_;
    std::vector<Value> values_;
};
