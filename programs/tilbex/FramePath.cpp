/*
 * Splits a file name pattern into the text before and after its number field, then builds names by
 * joining them around the padded frame number. parse must succeed before format gives a meaningful
 * name.
 */
#include "programs/tilbex/FramePath.h"

bool FramePath::parse(const std::string& pattern, std::string& error) {
    prefix_.clear();
    suffix_.clear();
    zeroPad_ = false;
    width_ = 0;
    int conversions = 0;
    std::string* out = &prefix_;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%') {
            out->push_back(c);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out->push_back('%');
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool zero = false;
        // The first 0 is a flag and not part of the width: %05d gives zero padding and width 5.
        if (j < pattern.size() && pattern[j] == '0') {
            zero = true;
            ++j;
        }
        int width = 0;
        int digits = 0;
        // Reads up to three digits although two are allowed, so that %123d is caught by the count
        // below.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && digits < 3) {
            width = width * 10 + (pattern[j] - '0');
            ++digits;
            ++j;
        }
        if (digits > 2 || j >= pattern.size() || pattern[j] != 'd') {
            error = "the file name may hold only one frame number field like %d or %05d (and %% for a percent sign)";
            return false;
        }
        if (++conversions > 1) {
            error = "the file name holds more than one frame number field";
            return false;
        }
        zeroPad_ = zero;
        width_ = width;
        out = &suffix_;
        i = j;
    }
    if (conversions == 0) {
        error = "with --every the file name needs a frame number field, like frame%05d.png";
        return false;
    }
    return true;
}

std::string FramePath::format(uint32_t frame) const {
    std::string number = std::to_string(frame);
    // The width is only a minimum: with %02d frame 7 becomes 07, while frame 123 keeps all its
    // digits.
    if (int(number.size()) < width_) number.insert(0, size_t(width_) - number.size(), zeroPad_ ? '0' : ' ');
    return prefix_ + number + suffix_;
}
