#pragma once
// The live preview of the script editor, without the window system: a compile
// thread that watches a script's text and compiles it for a canvas that fits
// the picture, and the operations with which the owner's thread steps, draws
// and rewinds the painting and asks which painting the text compiled to.
//
// How to drive it:
//   1. Implement `LivePreviewHost` (ui/LivePreviewHost.h): the text (digest,
//      copy, whether the user is typing), the picture's rectangle, a canvas
//      maker, the report of each compilation, and the drawing of a frame or
//      of "No picture". Text requests may fail; the core tries again.
//   2. `LivePreviewCore core(host); core.start();` starts the compile thread.
//      Every `pollMs` (250) it takes the digest; when it differs from the
//      digest of the last compiled text and the user is not typing, or when
//      `requestRecompile` was called (even while typing), it fetches the text
//      and compiles it against the prelude. An empty text compiles nothing and
//      the last picture stays.
//   3. On the owner's thread: `tick` every frame (20 ms in the editor), `redraw`
//      when the picture must be painted again, `rewind` to start the painting
//      over. None of them waits more than 1 ms for a compilation: they skip.
//   4. `catalogNumberFor(textDigest(saved), ms)` answers the catalog number of
//      the painting that exactly that text compiles to, recompiling first when
//      the preview is behind it; `compiledCatalogNumber` that of the painting
//      on show. Both wait at most the given time, serving the host's requests
//      and raising the compile thread meanwhile.
//   5. `shutdown` (or the destructor) stops the thread: a compilation under way
//      ends at its next statement.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "buffers/Buffer.h"
#include "engine/Pattern.h"
#include "script/CompileStop.h"
#include "script/Level1Template.h"
#include "ui/FrameCounter.h"
#include "ui/LivePreviewHost.h"

class LivePreviewCore {
public:
    static constexpr uint32_t kPollMs = 250;
    // The longest the owner's thread waits for the lock in its frame work.
    static constexpr uint32_t kFrameLockMs = 1;
    // The owner's waits: how long Save and Expose wait for a compilation, and
    // how long `shutdown` waits for the thread before it joins it anyway.
    static constexpr uint32_t kCatalogWaitMs = 5000;
    static constexpr uint32_t kShutdownWaitMs = 3000;

    explicit LivePreviewCore(LivePreviewHost& host, uint32_t pollMs = kPollMs);
    ~LivePreviewCore();
    LivePreviewCore(const LivePreviewCore&) = delete;
    LivePreviewCore& operator=(const LivePreviewCore&) = delete;

    // Starts the compile thread; false when it could not be started (then
    // nothing is ever compiled and the picture stays "No picture").
    bool start();
    // The next poll compiles, whatever the text and the typing.
    void requestRecompile();
    // Whether a text that does not compile leaves the last painting that did
    // on show (true: the Linux viewer's watched file) or "No picture" (false,
    // the editor). When kept, each text is compiled beside the painting on
    // show, which plays on meanwhile, and replaces it only when it compiles;
    // the host's `createCanvas` is then called while the owner's thread draws
    // the canvas before. Set it before `start`.
    void keepLastPicture(bool keep) { keepLastPicture_ = keep; }

    // --- The owner's thread ---
    // One frame: advance and paint, or restart at the end of the painting,
    // then show it. False when nothing was shown (a compilation holds the
    // lock, or there is no painting).
    bool tick();
    // Shows the whole picture again: the frame, or "No picture" (also while a
    // compilation holds the lock).
    void redraw();
    // Starts the painting over on a cleared canvas; the counter keeps the
    // length of the last run.
    void rewind();
    // The catalog number of the painting on show, 0 when there is none;
    // false when a compilation still held the lock after `waitMs`.
    bool compiledCatalogNumber(uint32_t& number, uint32_t waitMs = kCatalogWaitMs);
    // The catalog number of the painting compiled from the text with this
    // digest: at once when it is the one on show, otherwise after a
    // compilation asked for now. 0 when that text has no painting or the
    // compilation did not come within `waitMs`.
    uint32_t catalogNumberFor(uint32_t digest, uint32_t waitMs = kCatalogWaitMs);
    // Stops the compile thread and waits for it; false when it took longer
    // than `waitMs` (it was joined all the same). Safe to call twice.
    bool shutdown(uint32_t waitMs = kShutdownWaitMs);

    // How many compilations have finished (for tests and traces).
    uint32_t compilations() const { return compilations_.load(); }

private:
    using Clock = std::chrono::steady_clock;

    void run();
    bool poll(uint32_t& lastDigest, uint32_t& served);
    void compile(const std::string& text, uint32_t digest);
    // Compiles beside the painting on show, and swaps only a new painting in.
    void compileBeside(const std::string& text, uint32_t digest);
    // The outcome of a compilation of `painting`, into `error` and `report`.
    static void describe(const Level1Template& painting, bool hasPattern, CompileError& error,
                         PreviewReport& report);
    // After a compilation: the owner's waits wake, the host hears of it.
    void finish(const PreviewReport& report, bool stopped);
    void destroyPainting();
    // Waits for the lock until `deadline`, serving the host's requests.
    bool lockUntil(std::unique_lock<std::mutex>& lock, Clock::time_point deadline);
    // One slice of an owner's wait: woken by a finished compilation or the
    // thread's end; then the host's requests are served.
    void waitSlice();
    void showFrame(bool wholePicture);

    LivePreviewHost& host_;
    const uint32_t pollMs_;

    // Guarded by lock_.
    std::mutex lock_;
    std::unique_ptr<Level1Template> template_;
    std::unique_ptr<Buffer> canvas_;
    std::unique_ptr<Pattern> pattern_;
    FrameCounter counter_;
    bool compiled_ = false;        // a compilation has finished
    uint32_t compiledDigest_ = 0;  // the digest of the text it compiled

    // The compile thread's own.
    std::unique_ptr<Level1Template> prelude_;
    bool keepLastPicture_ = false;

    std::atomic<uint32_t> requests_{1};   // recompile requests; the first poll serves one
    std::atomic<bool> urgent_{false};     // wake the poll now: the owner is waiting
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ended_{false};
    std::atomic<uint32_t> compilations_{0};
    CompileStop stop_;

    std::mutex wakeMutex_;
    std::condition_variable pollWake_;    // the compile thread's sleep
    std::condition_variable ownerWake_;   // the owner's waits
    std::thread thread_;
};
