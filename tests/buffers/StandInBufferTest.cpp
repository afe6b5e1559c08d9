#include <gtest/gtest.h>

#include "buffers/DisplayBuffer.h"
#include "buffers/StandInBuffer.h"

namespace {

PixelLock geometryOf(Buffer& b) {
    PixelLock p;
    b.lock(p);
    b.unlock(p);
    return p;
}

// Compiling for a stand-in clears nothing: the clear waits for the real
// buffer, which may still show another painting meanwhile.
TEST(StandInBuffer, TheClearWaitsForTheRealBuffer) {
    DisplayBuffer real(Rect{10, 20, 30, 28});
    PixelLock p;
    real.lock(p);
    reinterpret_cast<uint32_t*>(p.bits)[0] = 0x123456;
    StandInBuffer seat(real.placement(), real.presentation(), geometryOf(real));
    seat.clear();
    EXPECT_EQ(real.pixel(0, 0), 0x123456u);
    PixelLock before;
    seat.lock(before);
    EXPECT_NE(before.bits, p.bits);
    // Width and height are the differences of the edges: 30 - 10 = 20 and 28 - 20 = 8.
    EXPECT_EQ(before.width, 20);
    EXPECT_EQ(before.height, 8);
    EXPECT_EQ(before.pitch, p.pitch);
    ASSERT_TRUE(seat.attach(real));
    EXPECT_EQ(real.pixel(0, 0), 0u);
    PixelLock after;
    seat.lock(after);
    EXPECT_EQ(after.bits, p.bits);
}

// A real buffer other than foreseen is refused, and the stand-in stays unattached.
TEST(StandInBuffer, ARealBufferOfAnotherShapeIsRefused) {
    DisplayBuffer real(Rect{0, 0, 16, 8});
    const PixelLock g = geometryOf(real);
    // Each case departs from the real buffer in one respect. The shifted placement still spans 17
    // - 1 = 16 pixels, so comparing sizes would not catch it.
    struct Case {
        const char* what;
        Rect placement;
        Presentation presentation;
        int32_t width, height, pitch;
    } cases[] = {
        {"placement", Rect{1, 0, 17, 8}, Presentation::Gdi, g.width, g.height, g.pitch},
        {"kind", Rect{0, 0, 16, 8}, Presentation::DirectDraw, g.width, g.height, g.pitch},
        {"pitch", Rect{0, 0, 16, 8}, Presentation::Gdi, g.width, g.height, g.pitch + 64},
        {"size", Rect{0, 0, 16, 8}, Presentation::Gdi, g.width, g.height - 1, g.pitch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelLock promised;
        promised.width = c.width;
        promised.height = c.height;
        promised.pitch = c.pitch;
        StandInBuffer seat(c.placement, c.presentation, promised);
        EXPECT_FALSE(seat.attach(real));
        EXPECT_FALSE(seat.attached());
    }
}

}  // namespace
