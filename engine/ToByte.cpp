#include "engine/ToByte.h"

uint8_t toByte(double value, ByteRule rule) {
    if (rule == ByteRule::Clamp) {
        if (!(value > 0.0)) return 0;  // also a value that is not a number
        if (value >= 255.0) return 255;
        return static_cast<uint8_t>(static_cast<int>(value));
    }
    if (!std::isfinite(value)) return 0;
    const double low = std::fmod(std::trunc(value), 256.0);  // exact for every finite double
    return static_cast<uint8_t>(static_cast<int>(low < 0.0 ? low + 256.0 : low));
}
