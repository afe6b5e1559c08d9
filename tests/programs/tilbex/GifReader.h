/*
 * Decodes a whole GIF89a file held in memory into full-size pictures that tests can compare pixel
 * by pixel. readGif walks the blocks in file order: a control block sets the delay and transparent
 * index for the next image, whose joined sub-blocks go through decodeLzw and are painted on one
 * canvas, copied out after each frame. Errors are reported as text, and frames decoded before the
 * error stay in the result, so callers check error first.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A plain reader of GIF files for the tests: the frames as the viewer sees
// them (each drawn over the one before, transparent pixels left alone) and
// their delays. Anything it cannot read sets `error`.
struct GifFrames {
    int32_t width = 0;
    int32_t height = 0;
    bool loops = false;
    std::vector<std::vector<uint32_t>> frames;  // 0x00RRGGBB, width * height each
    std::vector<uint16_t> delays;
    std::vector<int> boxes;                      // pixels stored per frame
    std::string error;
};

// Decodes GIF LZW data (the sub-blocks already joined) into indices.
inline bool decodeLzw(const std::vector<uint8_t>& data, int minCodeSize, std::vector<uint8_t>& out, std::string& error) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::vector<std::vector<uint8_t>> table;
    // The clear and end codes get empty entries, so the first string learned lands at end + 1, the
    // number the encoder gives it.
    auto reset = [&]() {
        table.assign(size_t(end) + 1, {});
        for (int i = 0; i < clear; ++i) table[size_t(i)] = {uint8_t(i)};
    };
    reset();
    int size = minCodeSize + 1;
    size_t bit = 0;
    int previous = -1;
    while (true) {
        if (bit + size_t(size) > data.size() * 8) {
            error = "LZW data ends without the end code";
            return false;
        }
        int code = 0;
        // Codes are packed from the lowest bit up and may cross bytes: at width 3, the byte 0x8C
        // gives 4, then 1, and its top two bits begin the next code.
        for (int i = 0; i < size; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            reset();
            size = minCodeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end) return true;
        std::vector<uint8_t> entry;
        if (code < int(table.size()) && (code < clear || !table[size_t(code)].empty())) {
            entry = table[size_t(code)];
            if (previous >= 0) {
                // Each code after the first completes the string begun by the one before: the
                // previous string plus the first index of this one. Right after a clear there is
                // no previous string, so nothing is added.
                std::vector<uint8_t> added = table[size_t(previous)];
                added.push_back(entry[0]);
                table.push_back(added);
            }
        } else if (code == int(table.size()) && previous >= 0) {
            // The code names the string that is only now being made, which must begin and end with
            // the same index. With minCodeSize 2, the codes 1, 6 give 1 and then 1 1, since 6 is
            // the next free entry.
            entry = table[size_t(previous)];
            entry.push_back(entry[0]);
            table.push_back(entry);
        } else {
            error = "LZW code " + std::to_string(code) + " is not in the table";
            return false;
        }
        out.insert(out.end(), entry.begin(), entry.end());
        previous = code;
        // The width grows as soon as the table fills it: 8 entries at width 3 make the next code 4
        // bits wide. It stops at 12, the format's limit.
        if (int(table.size()) == (1 << size) && size < 12) ++size;
        // The encoder has to send a clear code before a 4097th entry would be made.
        if (table.size() > 4096) {
            error = "LZW table overflows";
            return false;
        }
    }
}

inline GifFrames readGif(const std::vector<uint8_t>& f) {
    GifFrames g;
    size_t at = 0;
    // Checks n bytes from the current position; u16 below checks nothing, so need comes first.
    auto need = [&](size_t n) {
        if (at + n > f.size()) {
            g.error = "the file ends early";
            return false;
        }
        return true;
    };
    auto u16 = [&](size_t p) { return uint16_t(f[p] | f[p + 1] << 8); };
    if (!need(13) || std::string(f.begin(), f.begin() + 6) != "GIF89a") {
        if (g.error.empty()) g.error = "no GIF89a header";
        return g;
    }
    g.width = u16(6);
    g.height = u16(8);
    uint8_t flags = f[10];
    at = 13;
    std::vector<uint32_t> global;
    if (flags & 0x80) {
        // The low three bits give the table size as a power of two: 0 means 2 colours, 7 means
        // 256.
        size_t n = size_t(2) << (flags & 7);
        if (!need(n * 3)) return g;
        for (size_t i = 0; i < n; ++i) global.push_back(uint32_t(f[at + i * 3]) << 16 | f[at + i * 3 + 1] << 8 | f[at + i * 3 + 2]);
        at += n * 3;
    }
    std::vector<uint32_t> canvas(size_t(g.width) * size_t(g.height), 0);
    int transparent = -1;
    uint16_t delay = 0;
    // Joins sub-blocks, each led by its length, until one of length 0, and leaves the position
    // just after it.
    auto blocks = [&](std::vector<uint8_t>* into) {
        while (true) {
            if (!need(1)) return false;
            uint8_t n = f[at++];
            if (n == 0) return true;
            if (!need(n)) return false;
            if (into) into->insert(into->end(), f.begin() + long(at), f.begin() + long(at + n));
            at += n;
        }
    };
    while (true) {
        if (!need(1)) return g;
        uint8_t kind = f[at++];
        if (kind == 0x3B) return g;
        if (kind == 0x21) {
            if (!need(1)) return g;
            uint8_t label = f[at++];
            std::vector<uint8_t> body;
            if (!blocks(&body)) return g;
            if (label == 0xF9 && body.size() >= 4) {
                transparent = (body[0] & 1) ? body[3] : -1;
                delay = uint16_t(body[1] | body[2] << 8);
            } else if (label == 0xFF && body.size() >= 14 && std::string(body.begin(), body.begin() + 11) == "NETSCAPE2.0") {
                g.loops = true;
            }
            continue;
        }
        // A short file already has its error from need, so only a wrong block type is named here.
        if (kind != 0x2C || !need(9)) {
            if (g.error.empty()) g.error = "unknown block";
            return g;
        }
        int left = u16(at), top = u16(at + 2), w = u16(at + 4), h = u16(at + 6);
        uint8_t imageFlags = f[at + 8];
        at += 9;
        std::vector<uint32_t> table = global;
        if (imageFlags & 0x80) {
            size_t n = size_t(2) << (imageFlags & 7);
            if (!need(n * 3)) return g;
            table.clear();
            for (size_t i = 0; i < n; ++i) table.push_back(uint32_t(f[at + i * 3]) << 16 | f[at + i * 3 + 1] << 8 | f[at + i * 3 + 2]);
            at += n * 3;
        }
        if (!need(1)) return g;
        int minCode = f[at++];
        std::vector<uint8_t> data, indices;
        if (!blocks(&data) || !decodeLzw(data, minCode, indices, g.error)) return g;
        // Checked before painting, so that the writes to the canvas below stay inside it.
        if (indices.size() != size_t(w) * size_t(h) || left + w > g.width || top + h > g.height) {
            g.error = "the frame's pixels do not fill its rectangle";
            return g;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t i = indices[size_t(y) * size_t(w) + size_t(x)];
                // Tested before the table bound, so the transparent index may lie outside the
                // colour table.
                if (int(i) == transparent) continue;
                if (i >= table.size()) {
                    g.error = "index beyond the colour table";
                    return g;
                }
                canvas[size_t(top + y) * size_t(g.width) + size_t(left + x)] = table[i];
            }
        g.frames.push_back(canvas);
        g.delays.push_back(delay);
        g.boxes.push_back(w * h);
        // The control values hold for one image only; without this reset they would leak into the
        // next.
        transparent = -1;
        delay = 0;
    }
}
