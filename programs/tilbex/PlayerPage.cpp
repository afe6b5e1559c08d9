#include "programs/tilbex/PlayerPage.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace PlayerPage {

namespace {

// The length of the UTF-8 sequence at `at` (1 for ASCII), 0 where none starts.
size_t utf8Length(const std::string& text, size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    const unsigned char d = length > 1 ? static_cast<unsigned char>(text[at + 1]) : 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) || (c == 0xF4 && d > 0x8F))
        return 0;
    return length;
}

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8Length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Windows-1252 from 0x80 to 0x9F (0 where it has no character); from 0xA0
// on the bytes are Latin-1's code points.
const uint16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
    0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::string scriptLiteral(const std::string& script) {
    // A script written on the desktop is 8-bit text in the Windows code
    // page; the page reads its own text as UTF-8, where those bytes would be
    // replacement characters. Such a script's upper bytes go in as escapes of
    // their characters; a script that is UTF-8 already goes in as it is.
    const bool utf8 = isUtf8(script);
    std::string out = "\"";
    for (size_t i = 0; i < script.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(script[i]);
        // U+2028 and U+2029 end a line in older JavaScript.
        if (utf8 && c == 0xE2 && i + 2 < script.size() && static_cast<unsigned char>(script[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(script[i + 2]) == 0xA8 || static_cast<unsigned char>(script[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(script[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        if (c >= 0x80 && !utf8) {
            const unsigned code = c >= 0xA0 ? c : kWindows1252[c - 0x80] ? kWindows1252[c - 0x80] : c;
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '<': out += "\\u003c"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
    }
    out += "\"";
    return out;
}

bool fill(const std::string& page, const std::string& script, std::string& out, const std::string& editor) {
    const size_t at = page.find(kScriptMark);
    if (at == std::string::npos) return false;
    out = page.substr(0, at) + scriptLiteral(script) + page.substr(at + std::string(kScriptMark).size());
    const size_t link = editor.empty() ? std::string::npos : out.find(kEditorMark);
    if (link != std::string::npos)
        out = out.substr(0, link) + scriptLiteral(editor) + out.substr(link + std::string(kEditorMark).size());
    return true;
}

std::string defaultPath() {
    if (const char* path = std::getenv("TILBEX_PLAYER"); path && *path) return path;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "player.html";
    std::string folder(self, size_t(length));
    folder = folder.substr(0, folder.rfind('/'));
    // Installed: PREFIX/bin/tilbex and PREFIX/share/tilbex/player.html.
    const std::string installed = folder + "/../share/tilbex/player.html";
    if (::access(installed.c_str(), R_OK) == 0) return installed;
    return folder + "/../../web/site/player.html";
}

}  // namespace PlayerPage
