#pragma once
#include <cstdint>

class Buffer;
class Pattern;

// A painting as the rest of the system sees it: a passport and the ability
// to compile itself into a running pattern for one display buffer.
class Template {
public:
    virtual ~Template() = default;
    // A new pattern drawing into `buffer` (the caller owns it), or null.
    virtual Pattern* createPattern(Buffer& buffer) = 0;
    virtual bool isEnabled() const = 0;
    virtual uint32_t catalogNumber() const = 0;
    virtual const char* title() const = 0;        // at most 63 bytes
    virtual const char* derivation() const = 0;   // at most 63 bytes
    virtual const char* notes() const = 0;        // at most 255 bytes
    virtual double proportion() const = 0;        // width / height; 0 fits any
    virtual int32_t frame() const = 0;            // frame style
};
