/*
 * Turns colour indices into GIF image codes appended to the caller's vector. The encoder holds the
 * code of the longest string matched so far, looks it up together with the next index in a hash
 * table, and emits it only when that pair is new. BitPacker joins the codes, whose width varies,
 * into bytes.
 */
#include "programs/tilbex/film/LzwEncoder.h"

#include <algorithm>

namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kTableCodes = 1u << kMaxCodeBits;
// Open addressing over (prefix code, next index) pairs; never more than half full.
constexpr uint32_t kSlots = 8192;
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

class BitPacker {
public:
    explicit BitPacker(std::vector<uint8_t>& out) : out_(out) {}
    // At most 7 bits wait between calls: 256 in 9 bits gives byte 0x00 and leaves a 1, then 5 in 9
    // bits gives 0x0B.
    void put(uint32_t code, int bits) {
        buffer_ |= uint64_t(code) << filled_;
        filled_ += bits;
        while (filled_ >= 8) {
            out_.push_back(uint8_t(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    void flush() {
        if (filled_ > 0) out_.push_back(uint8_t(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t buffer_ = 0;
    int filled_ = 0;
};

}  // namespace

void LzwEncoder::encode(const uint8_t* indices, size_t count, int minCodeSize, std::vector<uint8_t>& out) {
    minCodeSize = std::min(8, std::max(2, minCodeSize));
    const uint32_t clearCode = 1u << minCodeSize;
    const uint32_t endCode = clearCode + 1;
    std::vector<uint32_t> keys(kSlots, kEmpty);
    std::vector<uint16_t> codes(kSlots, 0);
    BitPacker bits(out);

    int codeBits = minCodeSize + 1;
    uint32_t nextCode = endCode + 1;
    bits.put(clearCode, codeBits);
    if (count == 0) {
        bits.put(endCode, codeBits);
        bits.flush();
        return;
    }
    const uint8_t mask = uint8_t((1u << minCodeSize) - 1);
    uint32_t current = indices[0] & mask;
    // With 7 7 7 at size 8, the first pair is new, so 7 goes out and the pair becomes 258; the
    // second matches, leaving 258 to be written after the loop.
    for (size_t i = 1; i < count; ++i) {
        const uint32_t symbol = indices[i] & mask;
        // Codes stay below 4096, so a key has at most 20 bits and cannot equal kEmpty.
        const uint32_t key = current << 8 | symbol;
        uint32_t slot = (key * 2654435761u) >> 19;  // the top 13 bits
        while (keys[slot] != kEmpty && keys[slot] != key) slot = (slot + 1) & (kSlots - 1);
        if (keys[slot] == key) {
            current = codes[slot];
            continue;
        }
        bits.put(current, codeBits);
        keys[slot] = key;
        codes[slot] = uint16_t(nextCode);
        ++nextCode;
        // The decoder widens its codes as soon as the table reaches the next power of two.
        if (nextCode > (1u << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
        if (nextCode >= kTableCodes) {
            // The clear code must go out at the old width, before the reset.
            bits.put(clearCode, codeBits);
            std::fill(keys.begin(), keys.end(), kEmpty);
            codeBits = minCodeSize + 1;
            nextCode = endCode + 1;
        }
        current = symbol;
    }
    bits.put(current, codeBits);
    bits.put(endCode, codeBits);
    bits.flush();
}
