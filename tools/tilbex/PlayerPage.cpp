#include "tools/tilbex/PlayerPage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace PlayerPage {

std::string scriptLiteral(const std::string& script) {
    std::string out = "\"";
    for (size_t i = 0; i < script.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative and get escaped as
        // control characters.
        const unsigned char c = static_cast<unsigned char>(script[i]);
        // U+2028 and U+2029 end a line in older JavaScript.
        if (c == 0xE2 && i + 2 < script.size() && static_cast<unsigned char>(script[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(script[i + 2]) == 0xA8 || static_cast<unsigned char>(script[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(script[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Keeps a "</script>" inside the script from closing the element that holds the
            // literal.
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

bool fill(const std::string& page, const std::string& script, std::string& out) {
    const size_t at = page.find(kScriptMark);
    if (at == std::string::npos) return false;
    // The mark includes its two quotes, so the new literal takes the place of the empty one. Only
    // the first mark is replaced.
    out = page.substr(0, at) + scriptLiteral(script) + page.substr(at + std::string(kScriptMark).size());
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
