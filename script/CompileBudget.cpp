/*
 * Computes what the large pieces of a painting will cost and charges them against one running
 * total.
 */
#include "script/CompileBudget.h"

#include "engine/ChannelTable.h"
#include "script/CompileStop.h"

namespace {
constexpr uint64_t kEffectTables = 3;  // red, green, blue
constexpr uint64_t kTableRowBytes = 256;
}  // namespace

uint64_t CompileBudget::attractorBytes(uint32_t width, uint32_t height) {
    // Widened before multiplying, so a large buffer cannot wrap the product; the map takes one
    // byte per pixel.
    return uint64_t(width) * uint64_t(height) + 3 * uint64_t(sizeof(ChannelTable));
}

uint64_t CompileBudget::fadeOutBytes(uint32_t frames) {
    // A fade of 15000 frames costs 3 * 256 * 15000 = 11520000 bytes.
    return frames < 2 ? 0 : kEffectTables * kTableRowBytes * frames;
}

uint64_t CompileBudget::flashBytes(uint32_t frames) {
    return frames < 3 ? 0 : kEffectTables * kTableRowBytes * frames;
}

bool CompileBudget::take(uint64_t bytes) {
    // Subtracting avoids the wrap that used_ + bytes could suffer; used_ never exceeds kMaxBytes,
    // so the difference is valid.
    if (bytes > kMaxBytes - used_) {
        exceeded_ = true;
        return false;
    }
    used_ += bytes;
    return true;
}

bool CompileBudget::stopRequested() const { return stop_ && stop_->requested(); }
