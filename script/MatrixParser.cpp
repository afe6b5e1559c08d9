/*
 * Reads a matrix's size and rows into an array, keeping either a whole matrix or none: the size
 * fields are set last, and a failure goes through fail(), which empties the result.
 */
#include "script/MatrixParser.h"

#include <new>

#include "script/Level1Template.h"
#include "script/MessageId.h"
#include "script/ScriptSource.h"

int MatrixParser::fail() {
    values_.reset();
    width_ = 0;
    height_ = 0;
    return 0;
}

int MatrixParser::parse() {
    fail();
    NumberValue size;
    if (!readNumber(size)) return fail();
    int32_t width = size.integer;
    if (width < 1 || width > kMaxSize) {
        setError(MessageId::kBadParameter);
        return fail();
    }
    if (!nextWordIs("x")) {
        setError(MessageId::kWrongSyntax);
        return fail();
    }
    if (!readNumber(size)) return fail();
    int32_t height = size.integer;
    if (height < 1 || height > kMaxSize) {
        setError(MessageId::kBadParameter);
        return fail();
    }

    values_.reset(new (std::nothrow) double[size_t(width) * size_t(height)]);
    if (!values_) return fail();
    ScriptSource& src = source();
    double* out = values_.get();
    // Each row starts on a new line, so a blank line between rows fails as a missing number. For 3
    // x 2, the rows are written from values 0 and 3.
    for (int32_t row = 0; row < height; ++row) {
        if (!src.nextLine()) {
            setError(MessageId::kMoreParameters);
            return fail();
        }
        if (!readReals(out, width)) return fail();
        out += width;
    }
    width_ = width;
    height_ = height;
    return 1;
}
