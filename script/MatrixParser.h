#pragma once
#include <cstdint>
#include <memory>

#include "script/Parser.h"

// matrix WIDTH x HEIGHT, then HEIGHT lines of WIDTH numbers
// Sizes from 1 to 100. The array holds the reals row by row.
class MatrixParser : public Parser {
public:
    static constexpr int32_t kMaxSize = 100;

    using Parser::Parser;
    int parse() override;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const double* values() const { return values_.get(); }

private:
    int fail();

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::unique_ptr<double[]> values_;
};
