#include "script/EvaluateWord.h"

#include <cfloat>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/Keyword.h"
#include "script/Level1Template.h"
#include "script/ScriptSource.h"
#include "script/VariableTable.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// std::from_chars for a real of plain decimal digits; where the C++ library
// has no floating-point from_chars (the WebAssembly build's), strtod on a
// copy, whose C locale reads the same digits and rounds correctly too.
std::from_chars_result readReal(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    const std::string copy(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return {first + (end - copy.c_str()), std::errc::invalid_argument};
    // Out of range as from_chars says it: beyond the reals, or below the
    // smallest; a subnormal result is a value.
    if (errno == ERANGE && (parsed == 0.0 || !std::isfinite(parsed))) return {last, std::errc::result_out_of_range};
    value = parsed;
    return {last, std::errc()};
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest prefix of text[0, length) that is a decimal real number:
// optional sign, digits with an optional point and fraction (at least one
// digit), optional exponent "e" or "E" with an optional sign and digits.
// Answers the number of bytes it takes (0: none) and its value. A value
// beyond the range of reals is the largest finite real of its sign.
size_t readDecimalReal(const char* text, size_t length, double& value) {
    value = 0.0;
    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    size_t mantissaStart = i;
    size_t digits = 0;
    while (i < length && isDigit(text[i])) ++i, ++digits;
    if (i < length && text[i] == '.') {
        ++i;
        while (i < length && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    size_t end = i;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < length && isDigit(text[j])) {
            while (j < length && isDigit(text[j])) ++j;
            end = j;
        }
    }

    double magnitude = 0.0;
    auto result = readReal(text + mantissaStart, text + end, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: tell them apart by the decimal exponent of
        // the first significant digit.
        long long position = 0;  // digits before the point, from the first non-zero digit
        bool seenPoint = false, seenSignificant = false;
        size_t k = mantissaStart;
        for (; k < end && text[k] != 'e' && text[k] != 'E'; ++k) {
            if (text[k] == '.') {
                seenPoint = true;
                continue;
            }
            if (!seenSignificant && text[k] != '0') seenSignificant = true;
            if (!seenPoint && seenSignificant) ++position;
            if (seenPoint && !seenSignificant) --position;
        }
        long long exponent = 0;
        bool exponentNegative = false;
        if (k < end) {
            ++k;
            if (text[k] == '+' || text[k] == '-') exponentNegative = text[k++] == '-';
            for (; k < end; ++k) {
                if (exponent < 1000000) exponent = exponent * 10 + (text[k] - '0');
            }
        }
        long long scale = position + (exponentNegative ? -exponent : exponent);
        magnitude = (seenSignificant && scale > 0) ? DBL_MAX : 0.0;
    } else if (result.ec != std::errc() || result.ptr != text + end) {
        return 0;
    }
    if (!std::isfinite(magnitude)) magnitude = DBL_MAX;
    value = negative ? -magnitude : magnitude;
    return end;
}

// The longest prefix of text[0, length) that is an integer with automatic
// base: optional sign, then "0x" and hexadecimal digits, "0" and octal
// digits, or decimal digits. A magnitude beyond 32 bits gives 0xFFFFFFFF;
// a minus sign negates modulo 2 to the 32nd. Answers the bytes taken.
size_t readAutoBaseInteger(const char* text, size_t length, uint32_t& value) {
    value = 0;
    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint32_t base = 10;
    size_t digitsStart = i;
    if (i < length && text[i] == '0') {
        if (i + 2 < length && (text[i + 1] == 'x' || text[i + 1] == 'X') && hexDigit(text[i + 2]) >= 0) {
            base = 16;
            i += 2;
            digitsStart = i;
        } else {
            base = 8;
        }
    }
    uint64_t magnitude = 0;
    bool overflow = false;
    size_t end = i;
    for (; end < length; ++end) {
        int d = hexDigit(text[end]);
        if (d < 0 || uint32_t(d) >= base) break;
        if (!overflow) {
            magnitude = magnitude * base + uint32_t(d);
            if (magnitude > 0xFFFFFFFFull) overflow = true;
        }
    }
    if (end == digitsStart) return 0;
    uint32_t m = overflow ? 0xFFFFFFFFu : uint32_t(magnitude);
    value = negative ? uint32_t(0u - m) : m;
    return end;
}

}  // namespace

double finiteReal(double real) {
    if (std::isnan(real)) return 0.0;
    if (real > DBL_MAX) return DBL_MAX;
    if (real < -DBL_MAX) return -DBL_MAX;
    return real;
}

int32_t truncateToInteger(double real) {
    if (std::isnan(real)) return 0;
    double t = std::trunc(real);
    if (t >= 4294967296.0) return int32_t(0xFFFFFFFFu);
    if (t <= -4294967296.0) return int32_t(uint32_t(0u - 0xFFFFFFFFu));
    int64_t wide = int64_t(t);
    return int32_t(uint32_t(uint64_t(wide)));
}

NumberValue evaluateWord(const Level1Template* script, const char* text, size_t length) {
    if (!text) return NumberValue::invalidValue();
    if (length > ScriptSource::kMaxWordBytes) length = ScriptSource::kMaxWordBytes;
    if (length == 0) return NumberValue::invalidValue();

    if (script) {
        if (const NumberValue* v = script->variables().lookup(text, length)) {
            NumberValue out = *v;
            out.invalid = false;
            return out;
        }
    }

    NumberValue out;
    if (hasKeywordPrefix(text, length, "etern")) {
        out.real = DBL_MAX;
        out.integer = int32_t(0xFFFFFFFFu);
        return out;
    }

    const void* quote = std::memchr(text, '`', length);
    if (quote && static_cast<const char*>(quote) == text + length - 1) {
        double degrees = 0.0;
        if (length < 2 || readDecimalReal(text, length - 1, degrees) != length - 1)
            return NumberValue::invalidValue();
        out.real = finiteReal(degrees * kRadiansPerDegree);
        out.integer = truncateToInteger(out.real);
        return out;
    }

    double real = 0.0;
    uint32_t integer = 0;
    size_t realBytes = readDecimalReal(text, length, real);
    size_t integerBytes = readAutoBaseInteger(text, length, integer);
    if (realBytes != length && integerBytes != length) return NumberValue::invalidValue();
    out.real = real;
    out.integer = int32_t(integer);
    return out;
}
