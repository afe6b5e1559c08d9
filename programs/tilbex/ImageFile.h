#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PixelLock;

// A picture in memory, 8-bit red, green and blue per pixel, rows top to bottom,
// written as PNG or as binary PPM (P6) by the extension of the file name.
class ImageFile {
public:
    enum class Format { Unknown, Png, Ppm };

    ImageFile(int32_t width, int32_t height, uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    uint8_t* row(int32_t y) { return &rgb_[size_t(y) * size_t(width_) * 3]; }
    const uint8_t* row(int32_t y) const { return &rgb_[size_t(y) * size_t(width_) * 3]; }

    void setPixel(int32_t x, int32_t y, uint32_t colour);
    // Copies the 0x00RRGGBB pixels of a buffer with its top-left corner at (x, y), clipped.
    void copyFrom(const PixelLock& pixels, int32_t x, int32_t y);
    void fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

    static Format formatOf(const std::string& path);
    // Writes the file beside `path` and renames it into place when it is
    // whole; false with a reason, and the old file untouched, when it could not.
    bool write(const std::string& path, std::string& error) const;
    // Writes PNG to an open stream (the standard output), and flushes it.
    bool writePngTo(std::FILE* file, std::string& error) const;

private:
    bool writePng(std::FILE* file, std::string& error) const;
    bool writePpm(std::FILE* file, std::string& error) const;

    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> rgb_;
};
