#pragma once
#include <cstdint>

class CompileStop;

// The memory one compilation of a painting may build: divergence maps,
// channel tables and effect tables, the pieces whose size grows with the
// buffer or with an effect's duration. A script of at most 65535 bytes could
// otherwise ask for many gigabytes (hundreds of attractors on a large
// screen, or of 15000-frame fades), more than a 32-bit process can address.
// A compilation that would go past the budget fails like any other compile
// error, before it builds the piece that does not fit.
class CompileBudget {
public:
    // Far above what any painting of the collection needs on the largest
    // screens, and a small part of a 32-bit process's address space, so that
    // a few patterns can live at once (the show's, the editor's previews).
    static constexpr uint64_t kMaxBytes = uint64_t(256) << 20;

    // Bytes of one attractor on a buffer of width x height pixels: its map
    // and its three channel tables.
    static uint64_t attractorBytes(uint32_t width, uint32_t height);
    // Bytes of the three tables of a fade-out or a flash of `frames` frames
    // (none for the durations that build no tables).
    static uint64_t fadeOutBytes(uint32_t frames);
    static uint64_t flashBytes(uint32_t frames);

    // Back to nothing used, at the start of each compilation.
    void reset() {
        used_ = 0;
        exceeded_ = false;
    }
    // Takes `bytes` and answers true when they fit with what was taken
    // before; otherwise takes nothing and answers false.
    bool take(uint64_t bytes);
    uint64_t used() const { return used_; }
    // Whether a take was refused since the last reset: the compilation
    // failed because the painting needs more than the budget.
    bool exceeded() const { return exceeded_; }

    // The stop request that the compilation looks at between statements
    // (none: it never stops early).
    void setStop(const CompileStop* stop) { stop_ = stop; }
    bool stopRequested() const;

private:
    uint64_t used_ = 0;
    bool exceeded_ = false;
    const CompileStop* stop_ = nullptr;
};
