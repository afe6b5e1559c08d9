/*
 * Rebuilds visitors' text so that it can stand in HTML, XML or a JSON string. clean() walks the
 * bytes and replaces what is malformed, and escape() and json() both run it first, then swap the
 * characters that have a meaning in their target. Going byte by byte after that works because each
 * byte of a multi-byte UTF-8 sequence is 0x80 or higher and so cannot match an ASCII case.
 */
#include "gallery/HtmlText.h"

#include <cstdint>
#include <cstdio>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t sequenceLength(const std::string& text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    size_t n;
    uint32_t code;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms, so
    // two-byte sequences need no such check further down. For C3 A9 the code starts as 0x03 and
    // ends as 0xE9.
    if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
    else return 0;
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        code = (code << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

bool allowedControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

namespace HtmlText {

std::string clean(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = sequenceLength(text, i);
        if (n == 0 || ((c < 0x20 || c == 0x7F) && !allowedControl(c))) {
            out += kReplacement;
            // Moves on by one byte only, so valid text after a broken sequence survives: E2 82 41
            // gives two U+FFFD and then A.
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::string escape(const std::string& text) {
    const std::string sound = clean(text);
    std::string out;
    out.reserve(sound.size() + sound.size() / 8);
    for (char c : sound) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string json(const std::string& text) {
    const std::string sound = clean(text);
    std::string out;
    out.reserve(sound.size() + 8);
    for (char c : sound) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == '<' || u < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", u);
            out += code;
        } else out += c;
    }
    return out;
}

}  // namespace HtmlText
