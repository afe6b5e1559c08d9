/*
 * Holds a picture as packed RGB bytes, lets callers draw into it, and encodes it as PNG through
 * libpng or as PPM directly. Drawing is clipped pixel by pixel, so shapes and copied buffers may
 * hang over the edges. write chooses the encoder by file name, gives it the stream of a
 * replacement file, and commits that only when the encoder reports success. writePngTo shares the
 * PNG encoder but leaves the stream open for its caller.
 */
#include "programs/tilbex/ImageFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "buffers/PixelLock.h"
#include "frontend/FileExtension.h"
#include "settings/posix/FileReplacement.h"

namespace {

// Carries the caller's message buffer through libpng to pngFailed. The buffer lives in writePng,
// so the text survives the jump that abandons the calls in between.
struct PngReport {
    char* message;
    size_t size;
};

// libpng's failures become the reason given (the system's, for a failed
// write) instead of a line of its own on the error stream.
void pngFailed(png_structp png, png_const_charp what) {
    auto* report = static_cast<PngReport*>(png_get_error_ptr(png));
    // Saved first, since the calls that follow may change errno. Zero means that no system call
    // failed and libpng's own words are used.
    int saved = errno;
    std::snprintf(report->message, report->size, "%s", saved ? std::strerror(saved) : what);
    // libpng requires that an error handler never return; this lands at the setjmp in pngRows.
    png_longjmp(png, 1);
}

// Without a handler of our own libpng would print its warnings on the error stream.
void pngWarned(png_structp, png_const_charp) {}

// libpng reports errors by a long jump; nothing with a destructor may live
// in this frame.
bool pngRows(FILE* file, int32_t width, int32_t height, const uint8_t* const* rows, char* message, size_t size) {
    PngReport report{message, size};
    // An errno left over from earlier work would otherwise be reported as the cause of a libpng
    // error.
    errno = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &report, pngFailed, pngWarned);
    if (!png) {
        std::snprintf(message, size, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(message, size, "out of memory");
        return false;
    }
    // Errors in the calls below come back here, so this branch must free both structures. Neither
    // pointer is changed after setjmp, which keeps their values valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!message[0]) std::snprintf(message, size, "the PNG could not be written");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) png_write_row(png, rows[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Negative sizes become 0 before the byte count is worked out. The order of the members matters:
// rgb_ is declared last and is sized from the other two.
ImageFile::ImageFile(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      rgb_(size_t(width_) * size_t(height_) * 3) {
    for (size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = red;
        rgb_[i + 1] = green;
        rgb_[i + 2] = blue;
    }
}

void ImageFile::setPixel(int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = row(y) + size_t(x) * 3;
    p[0] = uint8_t(colour >> 16);
    p[1] = uint8_t(colour >> 8);
    p[2] = uint8_t(colour);
}

// A width or height of zero or less draws nothing, and setPixel drops whatever falls outside.
void ImageFile::fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) setPixel(x + i, y + j, colour);
}

void ImageFile::copyFrom(const PixelLock& pixels, int32_t x, int32_t y) {
    if (!pixels.bits) return;
    for (int32_t j = 0; j < pixels.height; ++j) {
        int32_t ty = y + j;
        if (ty < 0 || ty >= height_) continue;
        // Source rows are stepped by the pitch, not by width * 4, because a buffer's rows may be
        // padded.
        const uint8_t* src = pixels.bits + size_t(j) * size_t(pixels.pitch);
        for (int32_t i = 0; i < pixels.width; ++i) {
            int32_t tx = x + i;
            if (tx < 0 || tx >= width_) continue;
            uint8_t* p = row(ty) + size_t(tx) * 3;
            const uint8_t* s = src + size_t(i) * 4;  // blue, green, red, unused
            p[0] = s[2];
            p[1] = s[1];
            p[2] = s[0];
        }
    }
}

ImageFile::Format ImageFile::formatOf(const std::string& path) {
    std::string ext = lowerExtension(path);
    if (ext == "png") return Format::Png;
    if (ext == "ppm") return Format::Ppm;
    return Format::Unknown;
}

bool ImageFile::write(const std::string& path, std::string& error) const {
    Format format = formatOf(path);
    if (format == Format::Unknown) {
        error = "the file name must end in .png or .ppm";
        return false;
    }
    // The picture is made beside its place and takes it only when it is
    // whole: a failed write leaves the picture that was there.
    FileReplacement out;
    if (!out.begin(path, FileReplacement::outputMode(), error)) return false;
    FILE* file = out.stream();
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = format == Format::Png ? writePng(file, error) : writePpm(file, error);
    // Skips the commit after a failed encoding, so error keeps the encoder's reason.
    return ok && out.commit(error);
}

bool ImageFile::writePng(FILE* file, std::string& error) const {
    std::vector<const uint8_t*> rows(static_cast<size_t>(height_));
    for (int32_t y = 0; y < height_; ++y) rows[size_t(y)] = row(y);
    char message[128] = {};
    // The size is tested first, so libpng never sees a picture without pixels; the message then
    // stays blank and the next line supplies the reason.
    bool ok = width_ > 0 && height_ > 0 && pngRows(file, width_, height_, rows.data(), message, sizeof message);
    if (!ok) error = message[0] ? message : "the picture is empty";
    return ok;
}

bool ImageFile::writePngTo(std::FILE* file, std::string& error) const {
    if (!writePng(file, error)) return false;
    // Bytes may still wait in the stream's buffer, so a full disk may not show until they are
    // flushed.
    if (std::fflush(file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool ImageFile::writePpm(FILE* file, std::string&) const {
    std::fprintf(file, "P6\n%d %d\n255\n", int(width_), int(height_));
    // Rows are packed without padding, as P6 expects, so one write covers the whole picture.
    if (!rgb_.empty()) std::fwrite(rgb_.data(), 1, rgb_.size(), file);
    return true;  // a failed write shows when the file is closed
}
