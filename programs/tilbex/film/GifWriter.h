#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/tilbex/film/ColourPalette.h"
#include "settings/posix/FileReplacement.h"

// Writes an animated GIF that plays in a loop, frame by frame, from pictures
// of 0x00RRGGBB pixels. Each frame gets up to 255 colours of its own (median
// cut); a palette is kept from frame to frame while it still fits the
// picture, and then only the pixels whose colour changed are stored, the
// rest left transparent over the frame before. A file is written beside
// its place and replaces it only when it is whole; a stream (a pipe, or
// memory from open_memstream) gets the bytes as they come and stays the
// caller's to close.
class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    bool open(const std::string& path, int32_t width, int32_t height, std::string& error);
    bool open(std::FILE* stream, int32_t width, int32_t height, std::string& error);
    // One frame of width x height pixels, rows `pitch` bytes apart, shown
    // for `delay` hundredths of a second.
    bool add(const uint8_t* bits, int32_t pitch, uint16_t delay);
    // Ends the file; false with a reason when any of it could not be written.
    bool finish(std::string& error);

    uint32_t frames() const { return frames_; }
    uint32_t palettes() const { return palettes_; }

private:
    void put(const void* data, size_t size);
    void put16(uint16_t value);
    void fail();
    bool start(int32_t width, int32_t height);

    FileReplacement out_;
    std::FILE* file_ = nullptr;  // out_'s stream, or the caller's
    bool ownStream_ = false;     // file_ is the caller's: flushed, never replaced
    bool failed_ = false;
    int savedErrno_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t frames_ = 0;
    uint32_t palettes_ = 0;
    ColourPalette::Histogram histogram_;
    ColourPalette palette_;
    bool havePalette_ = false;
    uint64_t paletteError_ = 0;
    std::vector<uint8_t> shown_;    // the palette index each pixel shows now
    std::vector<uint8_t> indices_;  // the frame being written
    std::vector<uint8_t> box_;      // its changed rectangle
    std::vector<uint8_t> codes_;
};
