/*
 * Checks how form fields are percent-encoded into a buffer of fixed capacity, and how the upload
 * form is put together from them. Each add call appends name, "=", encoded value and "&" and
 * returns 1, or returns 0 when the field does not fit. UploadForm::fill makes a series of such
 * fields from a ProductInfo, a time and a script, so its tests rest on the encoding and capacity
 * rules tested before them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/ProductInfo.h"
#include "ui/FormData.h"
#include "ui/UploadForm.h"

namespace {

// An escape is "%" and two lower-case hex digits, also for bytes above 127: a char that went
// negative and was widened would print more digits than two.
TEST(FormData, EncodesEveryByteButLettersAndDigits) {
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        {"b c", "a=b%20c&"},
        {"", "a=&"},
        {"Az09", "a=Az09&"},
        {"x.y\n-_~", "a=x%2ey%0a%2d%5f%7e&"},
        {"\xC9tude", "a=%c9tude&"},  // a title that is not ASCII keeps its bytes
        {"\xE9\x80\xFF\x7F", "a=%e9%80%ff%7f&"},
    };
    for (const Case& c : cases) {
        FormData form(100);
        EXPECT_EQ(form.addText("a", c.value), 1) << c.value;
        EXPECT_STREQ(form.text(), c.text);
        EXPECT_EQ(form.length(), std::strlen(c.text));
    }
}

TEST(FormData, FieldsFollowOneAnother) {
    FormData form(100);
    form.addText("cid", "x y");
    form.addText("n", "1");
    EXPECT_STREQ(form.text(), "cid=x%20y&n=1&");
}

TEST(FormData, CapacityCountsTheClosingAmpersand) {
    // One character for the name, one for "=", seven for the value and one for "&" make 10. The
    // terminating NUL is not counted in the capacity.
    FormData exact(10);
    EXPECT_EQ(exact.addText("a", "bcdefgh"), 1);
    EXPECT_STREQ(exact.text(), "a=bcdefgh&");
    EXPECT_EQ(exact.addText("b", ""), 0);  // not even the name fits any more
    EXPECT_STREQ(exact.text(), "a=bcdefgh&");

    FormData short1(10);
    EXPECT_EQ(short1.addText("a", "bcdefghi"), 0);  // no room for the "&"
    EXPECT_STREQ(short1.text(), "a=bcdefghi");      // what went in stays, NUL-terminated
    EXPECT_EQ(short1.length(), 10u);

    // An escape goes in whole or not at all, so the text never ends in a cut "%2".
    FormData escape(5);
    EXPECT_EQ(escape.addText("a", "b "), 0);  // "%20" needs three characters, two are left
    EXPECT_STREQ(escape.text(), "a=b");

    // Unlike a value, the name is not written in part: "abc=" needs four characters, so the text
    // stays empty.
    FormData name(3);
    EXPECT_EQ(name.addText("abc", "x"), 0);  // name and "=" do not fit
    EXPECT_STREQ(name.text(), "");

    FormData nulls(10);
    EXPECT_EQ(nulls.addText(nullptr, "x"), 0);
    EXPECT_EQ(nulls.addText("a", nullptr), 1);  // no value is an empty one
    EXPECT_STREQ(nulls.text(), "a=&");

    // An empty name and value still cost two characters, "=" and "&".
    FormData none(0);
    EXPECT_EQ(none.addText("", ""), 0);
    EXPECT_STREQ(none.text(), "");
}

// Dates are given as year, month, day but written day first, padded with zeros: 05-03-2006
// 07:08:09 before encoding. A file time that cannot be converted still adds its field, with zeros
// for the date, and returns 1.
TEST(FormData, FormattedFields) {
    struct Case {
        // A lambda without captures converts to this plain function pointer, so calls with
        // different arguments fit in one table.
        int (*add)(FormData&);
        const char* text;
    } cases[] = {
        {[](FormData& f) { return f.addHex("h", 255); }, "h=FF&"},
        {[](FormData& f) { return f.addHex("h", -1); }, "h=FFFFFFFF&"},
        {[](FormData& f) { return f.addHex("h", 0); }, "h=0&"},
        {[](FormData& f) { return f.addVersion("v", 1, 0, 12, 7); }, "v=1%2e0%2e12%2e7&"},
        {[](FormData& f) { return f.addVersion("v", 4294967295u, 4294967295u, 4294967295u, 4294967295u); },
         "v=4294967295%2e4294967295%2e4294967295%2e4294967295&"},
        {[](FormData& f) { return f.addDate("d", CalendarTime{2006, 3, 5, 7, 8, 9}); },
         "d=05%2d03%2d2006%2007%3a08%3a09&"},
        // Numbers beyond their widths are written whole, not cut.
        {[](FormData& f) {
             return f.addDate("d", CalendarTime{4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u,
                                                4294967295u});
         },
         "d=4294967295%2d4294967295%2d4294967295%204294967295%3a4294967295%3a4294967295&"},
        {[](FormData& f) { return f.addFileTime("t", 127860160890000000ull); }, "t=05%2d03%2d2006%2007%3a08%3a09&"},
        {[](FormData& f) { return f.addFileTime("t", 1ull << 63); }, "t=00%2d00%2d0000%2000%3a00%3a00&"},
    };
    for (const Case& c : cases) {
        FormData form(200);
        EXPECT_EQ(c.add(form), 1);
        EXPECT_STREQ(form.text(), c.text);
    }
}

TEST(FormData, FileTimesAsDates) {
    // A file time counts units of 100 ns from the start of 1601, so 10,000,000 of them make a
    // second. The rows for 2000 and 2100 sit at the end of February because only the first of
    // these years is a leap year. A time with its highest bit set is refused.
    struct Case {
        uint64_t fileTime;
        CalendarTime date;
        bool valid;
    } cases[] = {
        {0, {1601, 1, 1, 0, 0, 0}, true},
        {9999999, {1601, 1, 1, 0, 0, 0}, true},  // parts of a second are dropped
        {116444736000000000ull, {1970, 1, 1, 0, 0, 0}, true},
        {125963423990000000ull, {2000, 2, 29, 23, 59, 59}, true},
        {157520160000000000ull, {2100, 3, 1, 0, 0, 0}, true},
        {0x7FFFFFFFFFFFFFFFull, {30828, 9, 14, 2, 48, 5}, true},
        {0x8000000000000000ull, {0, 0, 0, 0, 0, 0}, false},
        {~0ull, {0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        CalendarTime date;
        EXPECT_EQ(FormData::fileTimeToCalendar(c.fileTime, date), c.valid) << c.fileTime;
        EXPECT_EQ(date.year, c.date.year) << c.fileTime;
        EXPECT_EQ(date.month, c.date.month) << c.fileTime;
        EXPECT_EQ(date.day, c.date.day) << c.fileTime;
        EXPECT_EQ(date.hour, c.date.hour) << c.fileTime;
        EXPECT_EQ(date.minute, c.date.minute) << c.fileTime;
        EXPECT_EQ(date.second, c.date.second) << c.fileTime;
    }
}

ProductInfo product() {
    ProductInfo info = {};
    ProductInfo::setText(info.ProductId, "TB-1 x", 6);
    info.versionMajor = 1;
    info.versionMinor = 2;
    info.versionBuild = 3;
    info.versionRevision = 4;
    const uint64_t created = 127860160890000000ull;
    // The low 32 bits go first, then the high ones. This is the time that the addFileTime row
    // above shows as 05-03-2006 07:08:09.
    info.moduleCreationTime = FileTime{uint32_t(created), uint32_t(created >> 32)};
    return info;
}

TEST(UploadForm, FieldsInOrder) {
    FormData form(UploadForm::kCapacity);
    EXPECT_EQ(form.capacity(), 30000u);
    // The clientdate field comes from the product's moduleCreationTime, postdate from the time
    // passed here.
    EXPECT_EQ(UploadForm::fill(form, product(), CalendarTime{2026, 12, 18, 20, 5, 0}, "Catalog# 7\r\n"), 1);
    EXPECT_STREQ(form.text(),
                 "cid=TB%2d1%20x&version=1%2e2%2e3%2e4&clientdate=05%2d03%2d2006%2007%3a08%3a09&"
                 "postdate=18%2d12%2d2026%2020%3a05%3a00&script=Catalog%23%207%0d%0a&");
}

TEST(UploadForm, TheEncodedScriptMustFit) {
    const ProductInfo info = product();
    FormData probe(UploadForm::kCapacity);
    UploadForm::fill(probe, info, CalendarTime{2026, 1, 1, 0, 0, 0}, "");
    // The empty script has already paid for "script=" and its "&". With this product the probe
    // holds 125 characters, which leaves 29875; dates are padded, so the forms below start from
    // the same length.
    const size_t room = UploadForm::kCapacity - probe.length();  // characters left for the script's value

    // Letters take one character each, other bytes three: a script shorter
    // than the capacity can already be too large.
    std::string letters(room, 'x');
    FormData fits(UploadForm::kCapacity);
    EXPECT_EQ(UploadForm::fill(fits, info, CalendarTime{2026, 1, 1, 0, 0, 0}, letters.c_str()), 1);
    EXPECT_EQ(fits.length(), UploadForm::kCapacity);

    // With one letter more the value fills the buffer and the closing "&" finds no room.
    letters += 'x';
    FormData over(UploadForm::kCapacity);
    EXPECT_EQ(UploadForm::fill(over, info, CalendarTime{2026, 1, 1, 0, 0, 0}, letters.c_str()), 0);

    // 29875 / 3 + 1 = 9959 spaces become 29877 characters, two too many.
    std::string spaces(room / 3 + 1, ' ');
    FormData escaped(UploadForm::kCapacity);
    EXPECT_EQ(UploadForm::fill(escaped, info, CalendarTime{2026, 1, 1, 0, 0, 0}, spaces.c_str()), 0);
}

}  // namespace
