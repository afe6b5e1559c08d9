/*
 * Sorts command words into option values and positional words in one pass, stopping at the first
 * word it cannot accept. Errors are not thrown: they are kept as text, and the first one stays, so
 * a caller checks for one after construction and again after reading values. The typed readers
 * turn stored strings into sizes and numbers through static parsers, which also work without an
 * instance.
 */
#include "frontend/Arguments.h"

#include <sstream>

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                     const std::set<std::string>& switches) {
    bool onlyPositional = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" or a word such as "-5" is positional, since only two dashes open an option.
        if (onlyPositional || word.size() < 2 || word.compare(0, 2, "--") != 0) {
            positional_.push_back(word);
            continue;
        }
        if (word == "--") {
            onlyPositional = true;
            continue;
        }
        std::string name = word.substr(2);
        std::string value;
        // Splitting comes before the lookup because the sets hold bare names; "--name=" counts as
        // an inline value that is empty.
        bool inlineValue = Arguments::splitValue(name, value);
        if (valued.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= words.size()) {
                    fail("option --" + name + " needs a value");
                    return;
                }
                // The next word is taken whatever it looks like, even if it starts with "--"; the
                // increment keeps the loop from reading it again. A repeated option keeps its last
                // value.
                value = words[++i];
            }
            values_[name] = value;
        } else if (switches.count(name)) {
            if (inlineValue) {
                fail("option --" + name + " takes no value");
                return;
            }
            // The empty entry is what makes has() answer true for a switch.
            values_[name] = "";
        } else {
            fail("unknown option --" + name);
            return;
        }
    }
}

bool Arguments::splitValue(std::string& name, std::string& value) {
    // The first "=" splits, so "a=b=c" gives "a" and "b=c". The value is copied out before name is
    // cut short.
    size_t equals = name.find('=');
    if (equals == std::string::npos) return false;
    value = name.substr(equals + 1);
    name = name.substr(0, equals);
    return true;
}

std::string Arguments::value(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

bool Arguments::parseUnsigned(const std::string& text, uint32_t& out) {
    if (text.empty()) return false;
    uint64_t value = 0;
    size_t i = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    }
    for (; i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * uint64_t(base) + uint64_t(digit);
        // Checking after each digit keeps the 64-bit sum from wrapping: "4294967296" reaches
        // 429496729 * 10 + 6, one above the limit, and is refused with out untouched.
        if (value > 0xFFFFFFFFull) return false;
    }
    out = uint32_t(value);
    return true;
}

bool Arguments::parseSize(const std::string& text, int32_t& width, int32_t& height) {
    // The first x separates the sides, so a hexadecimal width cannot be read ("0x10x20" splits
    // after "0"), while "640x0x1E0" gives 640 by 480.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint32_t w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

bool Arguments::size(const std::string& name, int32_t& width, int32_t& height, const char* fallback) {
    // The fallback goes through the same parser as typed text, so it must be a valid size too.
    std::string text = value(name, fallback);
    if (!parseSize(text, width, height)) {
        fail("--" + name + " wants WIDTHxHEIGHT, each from 1 to 16384 (got '" + text + "')");
        return false;
    }
    return true;
}

bool Arguments::number(const std::string& name, uint32_t& out, uint32_t fallback, uint32_t minimum) {
    if (!has(name)) {
        // The fallback is not held to the minimum.
        out = fallback;
        return true;
    }
    std::string text = value(name);
    uint32_t n = 0;
    if (!parseUnsigned(text, n) || n < minimum) {
        fail("--" + name + " wants a whole number" + (minimum ? " of at least " + std::to_string(minimum) : "") +
             " (got '" + text + "')");
        return false;
    }
    out = n;
    return true;
}

bool Arguments::parseUnsignedList(const std::string& text, std::vector<uint32_t>& out) {
    std::stringstream list(text);
    std::string word;
    while (std::getline(list, word, ',')) {
        uint32_t number = 0;
        if (!parseUnsigned(word, number)) return false;
        // Numbers are appended, and those before a bad item stay in out when the answer is false.
        out.push_back(number);
    }
    // getline drops an empty last item: "3," would read as "3".
    return !out.empty() && text.back() != ',';
}
