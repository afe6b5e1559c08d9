#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct CycleMultipliers;

// What the lanes' frame loop reads (engine/AttractorLanesWasm.cpp).
struct AttractorLaneRows {
    static constexpr uint32_t kGroup = 4;       // pixels a vector
    static constexpr size_t kGroupBytes = 32;   // their lanes
    const uint8_t* lanes;      // by row, kGroupBytes for each kGroup pixels
    const uint32_t* rows;      // row y's marked pixels: marks[rows[y] .. rows[y + 1])
    const uint32_t* marks;     // the columns of pixels whose rows have no multiplier
    const uint8_t* before;     // channel values by their step with multiplier 0
    const uint32_t* constants; // the loop's byte constants (AttractorLanes::constants_)
    uint32_t width;
};

// The attractor's frame loop of the WebAssembly module, whose 128-bit SIMD has
// no gathers and no byte permutes of more than 16 entries, so that it can
// neither gather table entries nor look multipliers up by divergence value:
// the multipliers of every pixel's three channels are laid out once, when the
// painter is made, in the lanes where the loop multiplies them (8 bytes a
// pixel), and each frame loads them beside the pixels, 4 pixels at a time;
// the few pixels whose rows have none are kept in a list and looked up.
// Other builds make none (engine/FrameKernels.h says where lanes are made).
class AttractorLanes {
public:
    // Canvases beyond this many pixels (2560 x 1600 and more) keep the plain loop.
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 22;
    // Beyond one pixel in this many whose rows have no multiplier, none are made.
    static constexpr uint32_t kMarkedShare = 16;
    // The lanes alive at once in the module take at most this many bytes;
    // painters made beyond it keep the plain loop. They are a speed-up only,
    // outside the compile budget, so that a script compiles where it compiles
    // on the desktop.
    static constexpr uint64_t kMaxBytesAlive = uint64_t(64) << 20;

    // The bytes the lanes of a painter of width x height pixels take: 0 where
    // none are made (other builds, canvases beyond kMaxPixels).
    static uint64_t bytes(uint32_t width, uint32_t height);
    // Whether this build makes lanes at all.
    static bool made();
    // The lanes of a map of width x height divergence values by the tables'
    // multipliers; null where none are made, the lanes alive would pass
    // kMaxBytesAlive, or memory runs out.
    static std::unique_ptr<AttractorLanes> make(const CycleMultipliers& m, const uint8_t* map, uint32_t width,
                                                uint32_t height);

    ~AttractorLanes();
    AttractorLanes(const AttractorLanes&) = delete;
    AttractorLanes& operator=(const AttractorLanes&) = delete;

    // The bytes of the lanes alive in the module.
    static uint64_t bytesAlive();

    // attractorRows over rows first .. last - 1 of the canvas the lanes were made for.
    void paintRows(const uint8_t* tables, const uint8_t* map, uint8_t* bits, int32_t pitch, int32_t first,
                   int32_t last) const;

private:
    AttractorLanes(std::unique_ptr<uint8_t[]> lanes, std::unique_ptr<uint32_t[]> rows,
                   std::unique_ptr<uint32_t[]> marks, uint32_t width, uint32_t height, uint64_t bytes);

    std::unique_ptr<uint8_t[]> lanes_;   // by row, 32 bytes for each 4 pixels
    std::unique_ptr<uint32_t[]> rows_;   // row y's marked pixels: marks_[rows_[y] .. rows_[y + 1])
    std::unique_ptr<uint32_t[]> marks_;  // the columns of pixels whose rows have no multiplier
    uint8_t before_[256];                // channel values by their step with multiplier 0
    uint32_t width_;
    uint32_t height_;
    uint64_t bytes_;  // taken from the module's allowance
    // The frame loop's byte constants, splat over its vectors: 1, 2, the
    // colour bytes' even values, 253 (byte 3 255), the colour bytes' parity,
    // 0 and the low bytes of 16-bit lanes.
    uint32_t constants_[7] = {0x01010101, 0x02020202, 0x00FEFEFE, 0xFFFDFDFD, 0x00010101, 0, 0x00FF00FF};
};
