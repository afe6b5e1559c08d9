/*
 * Converts zero-terminated 8-bit text byte by byte: 0x80 to 0x9F go through a table, the other
 * bytes already equal their code points.
 */
#include "frontend/Utf8.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F; 0xFFFD where the code page has none.
const uint16_t kHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Three bytes are enough, since the table's entries have 16 bits: 0x20AC becomes E2 82 AC.
void append(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string utf8FromWindows1252(const char* text) {
    std::string out;
    if (!text) return out;
    // Read as unsigned, because a plain char may be negative from 0x80 on and would miss the
    // table's range.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        uint32_t c = *p;
        append(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
    }
    return out;
}
