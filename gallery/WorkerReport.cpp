/*
 * Packs a check's outcome into one string and unpacks it again. The writers put each text field on
 * its own line and both picture sizes ahead of the raw picture bytes. The reader walks the same
 * order with one moving offset, so a change to either side needs the other.
 */
#include "gallery/ScriptCheck.h"

#include <cstdlib>

namespace {

// A line break inside a field would shift every field after it when the report is read.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Without a line feed ahead, `at` and `line` stay as they were.
bool takeLine(const std::string& text, size_t& at, std::string& line) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
}

// Ten digits at most cannot overflow 64 bits, so the limit is tested last: 4294967296 parses but
// exceeds 0xFFFFFFFF.
bool parseNumber(const std::string& text, uint64_t limit, uint64_t& out) {
    if (text.empty() || text.size() > 10) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + uint64_t(c - '0');
    }
    return out <= limit;
}

}  // namespace

namespace WorkerReport {

std::string compiles(uint32_t catalog, const std::string& title, const std::string& derivation,
                     const std::string& png, const std::string& gif) {
    return "compiles\n" + std::to_string(catalog) + "\n" + oneLine(title) + "\n" + oneLine(derivation) + "\n" +
           std::to_string(png.size()) + "\n" + std::to_string(gif.size()) + "\n" + png + gif;
}

std::string error(const std::string& message) { return "error\n" + message; }

CheckResult read(const std::string& report) {
    CheckResult result;
    size_t at = 0;
    std::string kind;
    if (!takeLine(report, at, kind)) {
        result.message = "the check gave no answer";
        return result;
    }
    if (kind == "error") {
        result.kind = CheckResult::Kind::Error;
        result.message = report.substr(at);
        while (!result.message.empty() && (result.message.back() == '\n' || result.message.back() == ' '))
            result.message.pop_back();
        if (result.message.empty()) result.message = "the script does not compile";
        return result;
    }
    std::string catalog, size, gifSize;
    uint64_t number = 0, bytes = 0, gifBytes = 0;
    // Neither size exceeds the report's length, so their sum cannot wrap. Sizes 3 and 2 need
    // exactly five bytes left.
    if (kind != "compiles" || !takeLine(report, at, catalog) || !parseNumber(catalog, 0xFFFFFFFFu, number) ||
        !takeLine(report, at, result.title) || !takeLine(report, at, result.derivation) ||
        !takeLine(report, at, size) || !parseNumber(size, report.size(), bytes) || !takeLine(report, at, gifSize) ||
        !parseNumber(gifSize, report.size(), gifBytes) || report.size() - at != bytes + gifBytes) {
        // Drops a title or derivation already read and restores the default Failed.
        result = CheckResult();
        result.message = "the check gave an answer cut short";
        return result;
    }
    result.kind = CheckResult::Kind::Compiles;
    result.catalog = uint32_t(number);
    result.thumbnail = report.substr(at, size_t(bytes));
    result.preview = report.substr(at + size_t(bytes));
    return result;
}

}  // namespace WorkerReport
