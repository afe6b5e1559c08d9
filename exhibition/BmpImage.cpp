#include "exhibition/BmpImage.h"

#include <cstdio>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kLargestHeaderBytes = 124;  // BITMAPV5HEADER
constexpr uint32_t kRgb = 0;                   // BI_RGB: no compression
constexpr uint32_t kBitFields = 3;             // BI_BITFIELDS: masks follow

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t i32(const uint8_t* p) { return int32_t(u32(p)); }

// What the headers say, once they have been checked.
struct Layout {
    int64_t width = 0;
    int64_t height = 0;    // always positive here
    bool topDown = false;
    unsigned bytesPerPixel = 0;
    uint64_t offset = 0;   // of the first stored row
};

// Reads and checks the headers; false for anything this reader does not take.
bool readLayout(const uint8_t* d, size_t size, Layout& out) {
    if (size < kFileHeaderBytes + 4 || d[0] != 'B' || d[1] != 'M') return false;
    const uint64_t offset = u32(d + 10);
    const uint32_t headerBytes = u32(d + kFileHeaderBytes);
    const uint8_t* h = d + kFileHeaderBytes;
    if (uint64_t(kFileHeaderBytes) + headerBytes > size) return false;

    int64_t width, height;
    unsigned planes, bits;
    uint32_t compression = kRgb;
    uint64_t headersEnd = kFileHeaderBytes + uint64_t(headerBytes);
    if (headerBytes == kCoreHeaderBytes) {
        width = u16(h + 4);
        height = u16(h + 6);
        planes = u16(h + 8);
        bits = u16(h + 10);
    } else if (headerBytes == kInfoHeaderBytes || headerBytes == 52 || headerBytes == 56 ||
               headerBytes == 108 || headerBytes == kLargestHeaderBytes) {
        // BITMAPINFOHEADER and its later versions (52 and 56 with masks, V4, V5).
        width = i32(h + 4);
        height = i32(h + 8);
        planes = u16(h + 12);
        bits = u16(h + 14);
        compression = u32(h + 16);
    } else {
        return false;
    }
    if (planes != 1 || (bits != 24 && bits != 32)) return false;

    if (compression == kBitFields) {
        // Only the plain layout of 32-bit pixels is taken: red, green and blue
        // in bytes 2, 1 and 0. A version-1 header keeps its masks just after it.
        if (bits != 32) return false;
        const uint8_t* masks = h + kInfoHeaderBytes;
        if (headerBytes == kInfoHeaderBytes) {
            headersEnd += 12;
            if (headersEnd > size) return false;
        }
        if (u32(masks) != 0x00FF0000u || u32(masks + 4) != 0x0000FF00u || u32(masks + 8) != 0x000000FFu)
            return false;
    } else if (compression != kRgb) {
        return false;
    }

    out.topDown = height < 0;
    if (height < 0) height = -height;  // int64_t: INT32_MIN is safe here
    if (width < 1 || height < 1 || width > BmpImage::kMaxSide || height > BmpImage::kMaxSide) return false;
    if (offset < headersEnd || offset > size) return false;

    // Every stored row is padded to a multiple of 4 bytes; the last one may
    // lack its padding in files written by careless tools.
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    const uint64_t needed = stride * uint64_t(height - 1) + uint64_t(width) * (bits / 8);
    if (needed > size - offset) return false;

    out.width = width;
    out.height = height;
    out.bytesPerPixel = bits / 8;
    out.offset = offset;
    return true;
}

}  // namespace

BmpImage BmpImage::fromBytes(const uint8_t* data, size_t size) {
    BmpImage image;
    Layout l;
    if (data == nullptr || !readLayout(data, size, l)) return image;

    const uint64_t stride = (uint64_t(l.width) * l.bytesPerPixel * 8 + 31) / 32 * 4;
    image.pixels_.resize(size_t(l.width * l.height));
    for (int64_t y = 0; y < l.height; ++y) {
        const int64_t stored = l.topDown ? y : l.height - 1 - y;
        const uint8_t* src = data + l.offset + uint64_t(stored) * stride;
        uint32_t* dst = image.pixels_.data() + y * l.width;
        for (int64_t x = 0; x < l.width; ++x, src += l.bytesPerPixel)
            dst[x] = (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
    }
    image.width_ = int32_t(l.width);
    image.height_ = int32_t(l.height);
    return image;
}

BmpImage BmpImage::fromFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return BmpImage();
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes.size() + n > kMaxFileBytes) {
            std::fclose(f);
            return BmpImage();
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return BmpImage();
    return fromBytes(bytes.data(), bytes.size());
}

uint32_t BmpImage::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}
