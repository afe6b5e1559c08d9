#pragma once
#include "script/Parser.h"

// Reads the rest of the current line as text: words joined by one space. A
// text whose last byte is "-" continues on the next line (the hyphen gives
// way to a space). At most 255 bytes are kept. Always succeeds.
class StringParser : public Parser {
public:
    static constexpr int kCapacity = 256;

    using Parser::Parser;
    int parse() override;
    const char* text() const { return text_; }

private:
    char text_[kCapacity] = {};
};
