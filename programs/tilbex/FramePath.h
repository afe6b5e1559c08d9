#pragma once
#include <cstdint>
#include <string>

// A file name pattern with one frame-number field in the style of printf:
// "frame%05d.png". Exactly one "%d" conversion, optionally with a 0 flag and
// a width of at most two digits; "%%" stands for a percent sign; nothing else
// may follow a percent sign. The pattern is filled in here, never handed to
// printf.
class FramePath {
public:
    // Reads the pattern; false with a reason when it is not of that form.
    bool parse(const std::string& pattern, std::string& error);
    std::string format(uint32_t frame) const;

private:
    std::string prefix_;
    std::string suffix_;
    bool zeroPad_ = false;
    int width_ = 0;
};
