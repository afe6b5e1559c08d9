/*
 * Turns settings text into lines and values and back again. `parse` hands each line to
 * `parseLine`: a readable one goes through `setAt` into `values_` and `index_`, any other is kept
 * as text alone. `set` uses the same `setAt` but marks the line as changed, and `format` writes
 * changed lines from their values and the rest as they were read. Lines and values refer to each
 * other by position, so both lists are only appended to until the next `parse` clears them.
 */
#include "settings/SettingsFile.h"

#include "settings/SettingsBackend.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted string with \" and \\ escapes, starting at text[i] == '"'.
bool readQuoted(const std::string& text, size_t& i, std::string& out) {
    if (i >= text.size() || text[i] != '"') return false;
    ++i;
    out.clear();
    while (i < text.size()) {
        char c = text[i++];
        // `i` now stands just past the closing quote, so the caller can check what follows it.
        if (c == '"') return true;
        if (c == '\\') {
            if (i >= text.size()) return false;
            c = text[i++];
            // Any other escape makes the whole line unreadable, so it is kept as text instead of
            // being read with a changed meaning.
            if (c != '\\' && c != '"') return false;
        }
        out.push_back(c);
    }
    return false;
}

bool readHexBytes(const std::string& text, size_t i, std::vector<uint8_t>& out) {
    out.clear();
    // Nothing after the prefix is a value of zero bytes. A comma must be followed by another byte:
    // "01,02" gives two bytes, "01," is refused.
    if (i == text.size()) return true;
    for (;;) {
        if (i + 2 > text.size()) return false;
        int hi = hexDigit(text[i]);
        int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi * 16 + lo));
        i += 2;
        if (i == text.size()) return true;
        if (text[i] != ',') return false;
        ++i;
    }
}

// Stops at the first character that is no hex digit or after `maxDigits`, and leaves `i` there;
// the callers check the rest. They pass 8 digits, which is as much as `out` can hold.
bool readHexNumber(const std::string& text, size_t& i, size_t maxDigits, uint32_t& out) {
    size_t start = i;
    out = 0;
    while (i < text.size() && i - start < maxDigits && hexDigit(text[i]) >= 0) out = out * 16 + uint32_t(hexDigit(text[i++]));
    return i > start;
}

bool parseLine(const std::string& line, SettingsFile::Value& value) {
    size_t i = 0;
    if (line.empty()) return false;
    if (line[0] == '@') {
        value.name.clear();
        i = 1;
    } else if (!readQuoted(line, i, value.name) || value.name.empty()) {
        // A quoted empty name is refused, as the empty name is written as '@' only.
        return false;
    }
    if (i >= line.size() || line[i] != '=') return false;
    ++i;
    std::string rest = line.substr(i);
    if (rest.compare(0, 6, "dword:") == 0) {
        size_t j = 6;
        uint32_t number = 0;
        // The number must reach the end of the line: "dword:2a" gives the bytes 2a 00 00 00, while
        // nine digits leave one over and are refused.
        if (!readHexNumber(rest, j, 8, number) || j != rest.size()) return false;
        value.type = kSettingsNumber;
        value.data = {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)};
        return true;
    }
    if (!rest.empty() && rest[0] == '"') {
        size_t j = 0;
        std::string text;
        if (!readQuoted(rest, j, text) || j != rest.size()) return false;
        value.type = kSettingsText;
        value.data.assign(text.begin(), text.end());
        // The terminating NUL is not written in the file and is put back here, so "1" becomes the
        // two bytes 31 00.
        value.data.push_back(0);
        return true;
    }
    if (rest.compare(0, 4, "hex:") == 0) {
        value.type = kSettingsBinary;
        return readHexBytes(rest, 4, value.data);
    }
    if (rest.compare(0, 4, "hex(") == 0) {
        size_t j = 4;
        uint32_t type = 0;
        if (!readHexNumber(rest, j, 8, type) || rest.compare(j, 2, "):") != 0) return false;
        value.type = type;
        return readHexBytes(rest, j + 2, value.data);
    }
    return false;
}

// Escapes just the two characters that `readQuoted` unescapes; the two must change together.
void appendQuoted(std::string& out, const std::string& text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendHex(std::string& out, const std::vector<uint8_t>& data) {
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) out.push_back(',');
        out.push_back(kDigits[data[i] >> 4]);
        out.push_back(kDigits[data[i] & 15]);
    }
}

// A text value is written in quotes only when it reads back the same way.
bool isPlainText(const std::vector<uint8_t>& data) {
    // The last byte must be the NUL that `parseLine` adds back. Control characters are refused
    // because a line feed would split the line and an inner NUL would end the text early; bytes
    // from 0x80 up pass.
    if (data.empty() || data.back() != 0) return false;
    for (size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] < 0x20 || data[i] == 0x7F) return false;
    return true;
}

// Picks the short form only when it gives back the same type and bytes. Otherwise the type is
// spelled out: a text holding only the byte 41, without its NUL, becomes hex(1):41, and a number
// of three bytes becomes hex(4) with those bytes.
std::string formatValue(const SettingsFile::Value& v) {
    std::string out;
    if (v.name.empty()) out = "@";
    else appendQuoted(out, v.name);
    out.push_back('=');
    if (v.type == kSettingsNumber && v.data.size() == 4) {
        static const char kDigits[] = "0123456789abcdef";
        uint32_t n = uint32_t(v.data[0]) | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 | uint32_t(v.data[3]) << 24;
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kDigits[(n >> shift) & 15]);
    } else if (v.type == kSettingsText && isPlainText(v.data)) {
        appendQuoted(out, std::string(v.data.begin(), v.data.end() - 1));
    } else if (v.type == kSettingsBinary) {
        out += "hex:";
        appendHex(out, v.data);
    } else {
        static const char kDigits[] = "0123456789abcdef";
        out += "hex(";
        bool started = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            uint32_t d = (v.type >> shift) & 15;
            // Leading zeros are dropped, but the last digit is always written, so type 0 gives
            // "hex(0):", which `readHexNumber` needs to find a digit.
            if (d || started || shift == 0) {
                out.push_back(kDigits[d]);
                started = true;
            }
        }
        out += "):";
        appendHex(out, v.data);
    }
    return out;
}

}  // namespace

// Folds only A to Z, whatever the locale; other bytes must be equal. `key` folds in the same way,
// so both agree on which names are the same.
bool SettingsFile::sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string SettingsFile::key(const std::string& name) {
    std::string k = name;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return k;
}

void SettingsFile::parse(const std::string& text) {
    lines_.clear();
    values_.clear();
    index_.clear();
    size_t start = 0;
    // One value serves all lines: `parseLine` sets its name, type and data anew whenever it
    // succeeds, and `setAt` copies them.
    Value value;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The line is kept as it was, its line end too; it is read without it.
        std::string raw = text.substr(start, end - start);
        // The carriage return is left out for reading but stays in `raw`, so an untouched line
        // keeps it.
        size_t length = raw.size() - (!raw.empty() && raw.back() == '\r' ? 1 : 0);
        // A line feed at the very end of the text starts no further line. `format` ends every line
        // with one, so a last line that had none gains it.
        start = end + 1;
        if (parseLine(raw.substr(0, length), value)) {
            setAt(value.name, value.type, value.data.data(), uint32_t(value.data.size()), &raw);
        } else {
            lines_.push_back(Line{std::move(raw), -1, false});
        }
    }
}

std::string SettingsFile::format() const {
    std::string out;
    size_t size = 0;
    // Only an estimate: a changed line may come out longer than its old text, and the string then
    // grows.
    for (const Line& line : lines_) size += line.verbatim.size() + 1;
    out.reserve(size);
    for (const Line& line : lines_) {
        if (line.value >= 0 && line.changed) out += formatValue(values_[size_t(line.value)].value);
        else out += line.verbatim;
        out.push_back('\n');
    }
    return out;
}

const SettingsFile::Value* SettingsFile::find(const std::string& name) const {
    auto it = index_.find(key(name));
    // The pointer leads into `values_`: it is good only until a `set` adds a name or `parse` runs.
    return it == index_.end() ? nullptr : &values_[it->second].value;
}

void SettingsFile::set(const std::string& name, uint32_t type, const uint8_t* data, uint32_t size) {
    setAt(name, type, data, size, nullptr);
}

// With `verbatim` the value was read from that line, which comes next in
// the file; without it the value is set and its line written anew.
void SettingsFile::setAt(const std::string& name, uint32_t type, const uint8_t* data, uint32_t size,
                         std::string* verbatim) {
    auto found = index_.find(key(name));
    size_t at = 0;
    if (found == index_.end()) {
        at = values_.size();
        index_.emplace(key(name), at);
        // The first spelling of a name is kept: setting "fullscreen" later changes the value of
        // "FullScreen" but not how the name is written.
        values_.push_back(Entry{Value{name, type, {}}, 0});
        values_.back().value.data.assign(data, data + size);
        lines_.push_back(Line{verbatim ? std::move(*verbatim) : std::string(), int(at), !verbatim});
        values_.back().line = lines_.size() - 1;
        return;
    }
    at = found->second;
    Entry& entry = values_[at];
    entry.value.type = type;
    // `data` must not point into this same value's bytes, since they are overwritten while being
    // copied.
    entry.value.data.assign(data, data + size);
    if (verbatim) {
        // A later line of the same name counts: the earlier one stays as
        // text, and is overruled again when the file is read back.
        Line& old = lines_[entry.line];
        // With "A"=dword:1 followed by "a"=dword:2, the first line loses its link and the entry
        // moves to the second, so a later `set` rewrites the line that counts.
        old.value = -1;
        old.changed = false;
        lines_.push_back(Line{std::move(*verbatim), int(at), false});
        entry.line = lines_.size() - 1;
    } else {
        lines_[entry.line].changed = true;
    }
}
