#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// A date and time of the calendar, as the form writes it.
struct CalendarTime {
    uint32_t year;
    uint32_t month;   // 1 to 12
    uint32_t day;     // 1 to 31
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
};

// The body of a URL-encoded form: fields "name=value&", one after the other,
// in a buffer of a fixed number of characters. Names are written as they are;
// in values every byte that is not an ASCII letter or digit is written as "%"
// and two lower-case hexadecimal digits, so the server decodes the exact bytes
// (a space is %20, a dot %2e, the byte 0xE9 %e9).
class FormData {
public:
    // A form that holds at most `capacity` characters.
    explicit FormData(size_t capacity);
    FormData(const FormData&) = delete;
    FormData& operator=(const FormData&) = delete;

    // Appends the field; 0 when it does not fit. A field that does not fit
    // leaves what was appended of it before the room ran out.
    int addText(const char* name, const char* value);
    // The value in upper-case hexadecimal without leading zeros (-1 is FFFFFFFF).
    int addHex(const char* name, int32_t value);
    // "major.minor.build.revision".
    int addVersion(const char* name, uint32_t major, uint32_t minor, uint32_t build, uint32_t revision);
    // "DD-MM-YYYY hh:mm:ss".
    int addDate(const char* name, const CalendarTime& time);
    // A Windows FILETIME, 100-nanosecond intervals since 1 January 1601, as a
    // date of the same clock (no time-zone change). A time that has no date
    // (2^63 and above) is written as zeros.
    int addFileTime(const char* name, uint64_t fileTime);

    // The text so far, always NUL-terminated, and its length.
    const char* text() const { return text_.get(); }
    size_t length() const { return length_; }
    size_t capacity() const { return capacity_; }

    // The date of a FILETIME; false, with every field 0, when it has none.
    static bool fileTimeToCalendar(uint64_t fileTime, CalendarTime& out);

private:
    size_t length_ = 0;
    size_t capacity_;
    std::unique_ptr<char[]> text_;
};
