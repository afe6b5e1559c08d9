#include "programs/tilbex/film/GifWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "programs/tilbex/film/LzwEncoder.h"

namespace {

constexpr uint8_t kTransparent = 255;  // never a colour: the palettes have at most 255

}  // namespace

GifWriter::~GifWriter() = default;  // an unfinished GIF's temporary file goes with out_

void GifWriter::fail() {
    if (!failed_) savedErrno_ = errno;
    failed_ = true;
}

void GifWriter::put(const void* data, size_t size) {
    if (failed_ || !file_) return;
    if (size && std::fwrite(data, 1, size, file_) != size) fail();
}

void GifWriter::put16(uint16_t value) {
    uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    put(bytes, 2);
}

namespace {

bool fits(int32_t width, int32_t height, std::string& error) {
    if (width >= 1 && height >= 1 && width <= 65535 && height <= 65535) return true;
    error = "a GIF is 1 to 65535 pixels on each side";
    return false;
}

}  // namespace

bool GifWriter::open(std::FILE* stream, int32_t width, int32_t height, std::string& error) {
    if (!fits(width, height, error)) return false;
    if (!stream) {
        error = "no stream to write the GIF to";
        return false;
    }
    file_ = stream;
    ownStream_ = true;
    if (start(width, height)) return true;
    error = std::strerror(savedErrno_ ? savedErrno_ : EIO);
    return false;
}

bool GifWriter::open(const std::string& path, int32_t width, int32_t height, std::string& error) {
    if (!fits(width, height, error)) return false;
    // The GIF is made beside its place and takes it only when it is whole.
    if (!out_.begin(path, FileReplacement::outputMode(), error)) return false;
    file_ = out_.stream();
    if (!file_) {
        error = std::strerror(errno);
        out_.abandon();
        return false;
    }
    return start(width, height);
}

bool GifWriter::start(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    shown_.assign(size_t(width) * size_t(height), kTransparent);
    indices_.resize(shown_.size());
    put("GIF89a", 6);
    put16(uint16_t(width));
    put16(uint16_t(height));
    const uint8_t screen[3] = {0x00, 0, 0};  // no global colour table
    put(screen, 3);
    // Loop for ever.
    const uint8_t loop[19] = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    put(loop, sizeof loop);
    return !failed_;
}

bool GifWriter::add(const uint8_t* bits, int32_t pitch, uint16_t delay) {
    if (!file_ || failed_ || !bits) return false;
    histogram_.clear();
    histogram_.add(bits, width_, height_, pitch);
    // Keep the palette while it serves this picture about as well as the one
    // it was made for: up to half as much error again, and some 7 levels a
    // channel more.
    bool fresh = !havePalette_;
    if (!fresh) {
        uint64_t error = palette_.error(histogram_);
        fresh = error > paletteError_ * 3 / 2 + 400;
    }
    if (fresh) {
        palette_.build(histogram_);
        paletteError_ = palette_.error(histogram_);
        havePalette_ = true;
        ++palettes_;
    }

    // The frame's indices; with a kept palette, unchanged pixels are transparent.
    int32_t left = width_, top = height_, right = 0, bottom = 0;
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* p = bits + size_t(y) * size_t(pitch);
        uint8_t* shown = &shown_[size_t(y) * size_t(width_)];
        uint8_t* out = &indices_[size_t(y) * size_t(width_)];
        for (int32_t x = 0; x < width_; ++x, p += 4) {
            uint32_t pixel = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            uint8_t index = palette_.indexOf(ColourPalette::keyOf(pixel), histogram_);
            if (!fresh && shown[x] == index) {
                out[x] = kTransparent;
                continue;
            }
            out[x] = index;
            shown[x] = index;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (right <= left) {
        // Nothing changed: one transparent pixel carries the frame's time.
        left = top = 0;
        right = bottom = 1;
    }
    const int32_t w = right - left, h = bottom - top;
    // The changed rectangle, row by row.
    std::vector<uint8_t>& box = box_;
    box.clear();
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* row = &indices_[size_t(y) * size_t(width_) + size_t(left)];
        box.insert(box.end(), row, row + w);
    }

    // Graphic control: leave the frame in place, the transparent index, the delay.
    const uint8_t control[4] = {0x21, 0xF9, 4, uint8_t(0x04 | (fresh ? 0 : 1))};
    put(control, 4);
    put16(delay);
    const uint8_t tail[2] = {kTransparent, 0};
    put(tail, 2);
    // Image descriptor with a local colour table of 256 entries.
    const uint8_t separator = 0x2C;
    put(&separator, 1);
    put16(uint16_t(left));
    put16(uint16_t(top));
    put16(uint16_t(w));
    put16(uint16_t(h));
    const uint8_t flags = 0x80 | 7;
    put(&flags, 1);
    uint8_t table[256 * 3] = {};
    const std::vector<uint32_t>& colours = palette_.colours();
    for (size_t i = 0; i < colours.size() && i < 256; ++i) {
        table[i * 3] = uint8_t(colours[i] >> 16);
        table[i * 3 + 1] = uint8_t(colours[i] >> 8);
        table[i * 3 + 2] = uint8_t(colours[i]);
    }
    put(table, sizeof table);
    const uint8_t minCodeSize = 8;
    put(&minCodeSize, 1);
    codes_.clear();
    LzwEncoder::encode(box.data(), box.size(), minCodeSize, codes_);
    for (size_t at = 0; at < codes_.size(); at += 255) {
        uint8_t length = uint8_t(std::min<size_t>(255, codes_.size() - at));
        put(&length, 1);
        put(codes_.data() + at, length);
    }
    const uint8_t end = 0;
    put(&end, 1);
    ++frames_;
    return !failed_;
}

bool GifWriter::finish(std::string& error) {
    if (!file_) {
        error = "the GIF was not opened";
        return false;
    }
    const uint8_t trailer = 0x3B;
    put(&trailer, 1);
    if (ownStream_ && !failed_ && std::fflush(file_) != 0) fail();
    file_ = nullptr;
    if (ownStream_) {
        if (failed_) error = std::strerror(savedErrno_ ? savedErrno_ : EIO);
        return !failed_;
    }
    if (failed_) {
        error = std::strerror(savedErrno_ ? savedErrno_ : EIO);
        out_.abandon();
        return false;
    }
    return out_.commit(error);
}
