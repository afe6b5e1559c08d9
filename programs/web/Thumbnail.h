#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class DisplayBuffer;
class Pattern;
class Template;

// The thumbnail of the painting list's hover card: a 150 x 150 canvas that
// plays the painting under the pointer and starts it over at its end. A
// playlist, or a painting that makes no pattern, shows no picture.
class Thumbnail {
public:
    static constexpr int32_t kSize = 150;

    Thumbnail();
    ~Thumbnail();

    // The painting of that catalog number; false when it shows no picture.
    bool setTemplate(uint32_t catalogNumber);
    // One frame (or the restart at the end); false without a picture.
    bool tick();
    const uint8_t* rgba() const { return rgba_.data(); }

private:
    void copyOut();

    std::unique_ptr<DisplayBuffer> canvas_;
    std::unique_ptr<Pattern> pattern_;
    std::vector<uint8_t> rgba_;
};
