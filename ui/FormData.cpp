/*
 * Builds the form by appending to one fixed buffer: the typed fields are first formatted as plain
 * text and then go through addText, which does the escaping and checks the room. A file time takes
 * one step more and is turned into a calendar date first.
 */
#include "ui/FormData.h"

#include <cstdio>
#include <cstring>

namespace {

bool isLetterOrDigit(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Room for any value of the formatted fields: a version of four 10-digit
// numbers takes 43 characters, a date of six overflowing numbers 65.
constexpr size_t kFieldBuffer = 80;

}  // namespace

// The extra character and the zero fill keep the text terminated: length_ never passes capacity_,
// and the last character is never written.
FormData::FormData(size_t capacity) : capacity_(capacity), text_(new char[capacity + 1]()) {}

int FormData::addText(const char* name, const char* value) {
    if (!name) return 0;
    if (!value) value = "";
    const size_t n = std::strlen(name);
    // The 1 is the equals sign. Since length_ is at most capacity_, the subtraction cannot wrap.
    if (n + 1 > capacity_ - length_) return 0;
    char* out = text_.get();
    std::memcpy(out + length_, name, n);
    length_ += n;
    out[length_++] = '=';
    static const char kHex[] = "0123456789abcdef";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p) {
        const size_t room = capacity_ - length_;
        if (isLetterOrDigit(*p)) {
            if (room < 1) return 0;
            out[length_++] = char(*p);
        } else {
            // Checked for all three characters at once, so a full buffer never ends in half an
            // escape.
            if (room < 3) return 0;
            out[length_++] = '%';
            out[length_++] = kHex[*p >> 4];
            out[length_++] = kHex[*p & 15];
        }
    }
    if (capacity_ - length_ < 1) return 0;
    out[length_++] = '&';
    return 1;
}

int FormData::addHex(const char* name, int32_t value) {
    char text[kFieldBuffer];
    std::snprintf(text, sizeof text, "%X", unsigned(uint32_t(value)));
    return addText(name, text);
}

int FormData::addVersion(const char* name, uint32_t major, uint32_t minor, uint32_t build, uint32_t revision) {
    char text[kFieldBuffer];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(major), unsigned(minor), unsigned(build),
                  unsigned(revision));
    return addText(name, text);
}

int FormData::addDate(const char* name, const CalendarTime& time) {
    char text[kFieldBuffer];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u %02u:%02u:%02u", unsigned(time.day), unsigned(time.month),
                  unsigned(time.year), unsigned(time.hour), unsigned(time.minute), unsigned(time.second));
    return addText(name, text);
}

int FormData::addFileTime(const char* name, uint64_t fileTime) {
    CalendarTime time;
    // The result is not needed: a time without a date leaves zeros, which are written as
    // 00-00-0000 00:00:00.
    fileTimeToCalendar(fileTime, time);
    return addDate(name, time);
}

bool FormData::fileTimeToCalendar(uint64_t fileTime, CalendarTime& out) {
    out = CalendarTime{0, 0, 0, 0, 0, 0};
    if (fileTime >> 63) return false;
    const uint64_t seconds = fileTime / 10000000u;
    out.second = uint32_t(seconds % 60);
    out.minute = uint32_t(seconds / 60 % 60);
    out.hour = uint32_t(seconds / 3600 % 24);
    // Days since 1 January 1601 to a date of the Gregorian calendar, counted
    // in 400-year cycles of 146097 days from 1 March 1600.
    const uint64_t days = seconds / 86400 + 306;  // 1 March 1600 to 1 January 1601
    const uint64_t era = days / 146097;
    const uint64_t dayOfEra = days % 146097;
    // The divisions take the leap days out before dividing by 365. Day 1460 is the leap day that
    // ends the fourth year: 1459 / 365 gives year 3, where 1460 / 365 would give 4.
    const uint64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const uint64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 is March
    out.day = uint32_t(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.month = uint32_t(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // Counted years begin in March, so January and February belong to the next calendar year. File
    // time 0 gives day 306, month index 10, hence 1 January, and 1600 + 1 = 1601.
    out.year = uint32_t(1600 + era * 400 + yearOfEra + (out.month <= 2 ? 1 : 0));
    return true;
}
