#pragma once

class Template;

// A compiled painting bound to one display buffer. Per frame: `advance`
// (false: the painting is over), then `paint`, then the buffer's `present`.
class Pattern {
public:
    virtual ~Pattern() = default;
    virtual int paint() = 0;
    virtual bool advance() = 0;
    virtual void restart() = 0;
    virtual Template* sourceTemplate() const = 0;
};
