#pragma once
#include <cstdint>
#include <memory>

#include "exhibition/ExhibitionHost.h"

// A window in memory for running the show without a display: display
// buffers that present nowhere, pictures of the sizes the show expects, and
// drawing that does nothing.
class HeadlessHost : public ExhibitionHost {
public:
    HeadlessHost(int32_t width, int32_t height) : client_{0, 0, width, height} {}

    // A fixed seed for the show's random generator, for repeatable runs.
    void setSeed(uint32_t seed) {
        seeded_ = true;
        seed_ = seed;
    }

    Rect clientRect() const override { return client_; }
    std::unique_ptr<Buffer> createBuffer(const Rect& placement, bool directX) override;
    uint64_t currentFileTime() override;
    void imageSize(uint32_t bitmapId, int32_t& width, int32_t& height) override;
    void drawImage(const PaintTarget&, uint32_t, int32_t, int32_t, const Rect*) override {}
    void tileImage(const PaintTarget&, uint32_t, const Rect&, const Rect*) override {}
    void fillRect(const PaintTarget&, const Rect&, uint32_t) override {}
    void drawText(const PaintTarget&, const char*, int32_t, int32_t) override {}

private:
    Rect client_;
    bool seeded_ = false;
    uint32_t seed_ = 0;
};
