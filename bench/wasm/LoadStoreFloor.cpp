// The floor of the attractor frame's memory traffic, built natively and as
// WebAssembly (run in node) from this one file, so that the two can be set
// side by side (tools/measure/wasm-floor.sh). The module's frame loop loads
// each pixel's 8 bytes of multipliers (engine/AttractorLanes) beside the
// pixel and stores the pixel; "lanes" does those loads and stores with one
// add and one exclusive-or between them, and lets the compiler vectorise it
// as it will. "tables" is the form that looks each pixel up (the divergence
// byte, the pixel, three table bytes, the pixel stored), one pixel at a
// time; "copy" loads and stores the pixel word by word, "memcpy" is the C
// library's copy of the canvas. Each loop runs
// over a canvas of the given size (default 1920 x 1080) `repeats` times and
// the median milliseconds of one pass are printed, one line per loop.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The tables of 64 divergence values, 768 bytes each, as the painter keeps them.
constexpr uint32_t kValues = 64;

__attribute__((noinline)) void lanes(const uint64_t* lanes, uint8_t* bits, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t w;
        std::memcpy(&w, bits + 4 * i, 4);
        w ^= uint32_t(lanes[i]) + uint32_t(lanes[i] >> 32);
        std::memcpy(bits + 4 * i, &w, 4);
    }
}

__attribute__((noinline)) void tables(const uint8_t* tables, const uint8_t* map, uint8_t* bits, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* t = tables + size_t(map[i]) * 768;
        uint8_t* px = bits + 4 * i;
        const uint32_t w = uint32_t(t[px[0]]) | uint32_t(t[256 + px[1]]) << 8 | uint32_t(t[512 + px[2]]) << 16;
        std::memcpy(px, &w, 4);
    }
}

__attribute__((noinline)) void copy(const uint8_t* from, uint8_t* to, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t w;
        std::memcpy(&w, from + 4 * i, 4);
        std::memcpy(to + 4 * i, &w, 4);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1920, height = 1080, repeats = 21;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) return 2;
    if (argc > 2) repeats = std::max(1, std::atoi(argv[2]));
    const size_t pixels = size_t(width) * size_t(height);
    std::vector<uint8_t> tableBytes(kValues * 768), map(pixels), bits(pixels * 4), other(pixels * 4);
    std::vector<uint64_t> laneWords(pixels);
    uint32_t state = 1;
    auto next = [&state] { return (state = state * 214013u + 2531011u) >> 16; };
    for (auto& t : tableBytes) t = uint8_t(next());
    for (auto& l : laneWords) l = uint64_t(next()) << 40 | uint64_t(next()) << 8;
    for (auto& m : map) m = uint8_t(next() % kValues);
    for (auto& b : bits) b = uint8_t(next());

    using Clock = std::chrono::steady_clock;
    std::vector<double> laneTimes, frames, copies, memcpys;
    for (int r = 0; r < repeats; ++r) {
        auto z = Clock::now();
        lanes(laneWords.data(), bits.data(), pixels);
        auto a = Clock::now();
        tables(tableBytes.data(), map.data(), bits.data(), pixels);
        auto b = Clock::now();
        laneTimes.push_back(std::chrono::duration<double, std::milli>(a - z).count());
        copy(bits.data(), other.data(), pixels);
        auto c = Clock::now();
        std::memcpy(bits.data(), other.data(), pixels * 4);
        auto d = Clock::now();
        memcpys.push_back(std::chrono::duration<double, std::milli>(d - c).count());
        frames.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        copies.push_back(std::chrono::duration<double, std::milli>(c - b).count());
    }
    unsigned sum = 0;
    for (size_t i = 0; i < pixels * 4; i += 4096) sum += bits[i] + other[i];
    std::printf("lanes %.3f\ntables %.3f\ncopy %.3f\nmemcpy %.3f\nchecksum %u\n", median(laneTimes),
                median(frames), median(copies), median(memcpys), sum);
    return 0;
}
