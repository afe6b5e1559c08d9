#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture read from an uncompressed Windows bitmap (.bmp): 24 or 32 bits
// per pixel, stored bottom-up or top-down, with a BITMAPINFOHEADER or one of
// its later versions (or the old BITMAPCOREHEADER). The pixels are 0x00RRGGBB
// words, rows from top to bottom, `width` words apart.
//
// Anything else gives an image of size 0: a file that is not a bitmap, one in
// another format (palettes, 16 bits, compression), one cut short, or one whose
// header lies (sizes that are zero, negative or beyond kMaxSide, a pixel offset
// past the end). Nothing is allocated before the pixels are known to be in the
// data, so a hostile header can never ask for more memory than the file holds.
class BmpImage {
public:
    static constexpr int32_t kMaxSide = 16384;
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    BmpImage() = default;

    static BmpImage fromBytes(const uint8_t* data, size_t size);
    // The file at path; an image of size 0 when it cannot be read or is
    // larger than kMaxFileBytes.
    static BmpImage fromFile(const std::string& path);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool isEmpty() const { return width_ == 0; }
    // width * height pixels, or none for an image of size 0.
    const uint32_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    // The pixel at (x, y); 0 outside the image.
    uint32_t pixel(int32_t x, int32_t y) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};
