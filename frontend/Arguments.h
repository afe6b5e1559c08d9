#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The words after the command: options ("--name VALUE", "--name=VALUE" or a
// switch "--name") and the rest in order. Only the options a command knows
// are accepted; anything else is an error worded for the user.
class Arguments {
public:
    // `valued` take a value, `switches` do not.
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
              const std::set<std::string>& switches);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const std::vector<std::string>& positional() const { return positional_; }
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::string value(const std::string& name, const std::string& fallback = "") const;

    // Readers of option values; on failure they set the error and answer false.
    bool size(const std::string& name, int32_t& width, int32_t& height, const char* fallback);
    bool number(const std::string& name, uint32_t& out, uint32_t fallback, uint32_t minimum = 0);

    void fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }

    // "640x480" within 1..16384 on each side.
    static bool parseSize(const std::string& text, int32_t& width, int32_t& height);
    // "name=value" into its two parts; false, and both left alone, without "=".
    static bool splitValue(std::string& name, std::string& value);
    // A decimal or 0x-hexadecimal unsigned 32-bit number, nothing else.
    static bool parseUnsigned(const std::string& text, uint32_t& out);
    // Such numbers separated by commas ("1,5000,29000"), at least one; false
    // for an empty item anywhere.
    static bool parseUnsignedList(const std::string& text, std::vector<uint32_t>& out);

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
    std::string error_;
};
