/*
 * Supplies a wrapping millisecond clock, of which only unsigned differences are meaningful.
 */
#include "ui/TypingPause.h"

#include <chrono>

uint32_t TypingPause::now() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
