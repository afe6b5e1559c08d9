#include "ui/LivePreviewCore.h"

#include <system_error>

#include "collection/ScriptResource.h"
#include "script/CompileError.h"
#include "ui/PreviewCanvas.h"
#include "ui/PreviewStep.h"
#include "ui/TextDigest.h"

namespace {
// The owner's waits look at the host's requests this often.
constexpr std::chrono::milliseconds kSlice(10);

// Tries the lock for a short time, yielding meanwhile. (Not the timed
// mutex's own wait: ThreadSanitizer does not see the locks it takes.)
bool tryLockFor(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Tried before the clock is read, so even a limit of zero gets one try.
        if (lock.try_lock()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::yield();
    }
}
}  // namespace

LivePreviewCore::LivePreviewCore(LivePreviewHost& host, uint32_t pollMs) : host_(host), pollMs_(pollMs) {}

LivePreviewCore::~LivePreviewCore() {
    // Joins the compile thread first; only then may the painting be destroyed without the lock.
    shutdown();
    destroyPainting();
}

bool LivePreviewCore::start() {
    // Nothing here clears stopping_, so a preview that was shut down cannot be started again.
    if (thread_.joinable() || stopping_) return false;
    try {
        thread_ = std::thread(&LivePreviewCore::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// A count and not a flag: requests made between two polls are served by one compilation, and one
// made during a poll still differs from the served count at the next.
void LivePreviewCore::requestRecompile() { requests_.fetch_add(1); }

// --- The compile thread ---

void LivePreviewCore::run() {
    host_.compileThreadStarted();
    {
        ScriptResource preludeText(ScriptResource::kPrelude);
        prelude_ = std::make_unique<Level1Template>(preludeText.text() ? preludeText.text() : "", nullptr);
    }
    // 0 is also the digest of an empty text, so an editor that starts empty counts as unchanged.
    uint32_t lastDigest = 0;
    uint32_t served = 0;
    while (!stopping_) {
        {
            std::unique_lock<std::mutex> wake(wakeMutex_);
            // The condition is tested before sleeping too, so a stop or an urgent request set
            // during a poll is not slept through.
            pollWake_.wait_for(wake, std::chrono::milliseconds(pollMs_), [this] { return stopping_ || urgent_; });
        }
        if (stopping_) break;
        urgent_ = false;  // it shortens one sleep; a request that fails now waits for the next poll
        poll(lastDigest, served);
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Before the prelude is released, because the painting was compiled with a pointer to it.
        destroyPainting();
    }
    prelude_.reset();
    {
        std::lock_guard<std::mutex> wake(wakeMutex_);
        ended_ = true;
    }
    ownerWake_.notify_all();
}

// One poll; true when it compiled.
bool LivePreviewCore::poll(uint32_t& lastDigest, uint32_t& served) {
    const uint32_t requests = requests_.load();
    const bool asked = requests != served;
    if (!asked) {
        const uint32_t digest = host_.textDigest();
        // lastDigest stays as it was while the user types, so the change is still seen at a later
        // poll. An explicit request skips both tests.
        if (digest == lastDigest || host_.typedRecently()) return false;
    }
    // The text first: the request and the digest are recorded only once the
    // text is here, so a request that timed out loses neither.
    std::string text;
    if (!host_.fetchText(text)) return false;
    const uint32_t digest = textDigest(text.c_str());
    served = requests;
    if (!asked && digest == lastDigest) return false;  // the digest request had failed: no change
    lastDigest = digest;
    if (digest == 0) return false;  // an empty text: the last picture stays
    compile(text, digest);
    return true;
}

void LivePreviewCore::compile(const std::string& text, uint32_t digest) {
    if (keepLastPicture_) {
        compileBeside(text, digest);
        return;
    }
    const Rect picture = host_.pictureRect();
    PreviewReport report;
    CompileError error;
    {
        // Held for the whole compilation: meanwhile tick returns false and redraw shows no
        // picture. compileBeside avoids this by building first and locking only for the exchange.
        std::lock_guard<std::mutex> guard(lock_);
        destroyPainting();
        template_ = std::make_unique<Level1Template>(text.c_str(), prelude_.get());
        template_->setCompileStop(&stop_);
        const Rect placement = previewCanvas(picture, template_->proportion());
        // An empty placement gets no canvas and therefore no pattern, and is reported like a
        // painting that failed.
        if (placement.width() > 0 && placement.height() > 0) canvas_.reset(host_.createCanvas(placement));
        if (canvas_) pattern_.reset(template_->createPattern(*canvas_));
        counter_.reset();
        compiled_ = true;
        // Recorded for a failed compilation too, so that catalogNumberFor answers 0 for this text
        // at once and does not ask for it again.
        compiledDigest_ = digest;
        describe(*template_, pattern_ != nullptr, error, report);
    }
    // After the lock is released, so that an owner woken by it can take the lock.
    finish(report, error.code == CompileStop::kStopped);
}

void LivePreviewCore::compileBeside(const std::string& text, uint32_t digest) {
    const Rect picture = host_.pictureRect();
    PreviewReport report;
    CompileError error;
    auto painting = std::make_unique<Level1Template>(text.c_str(), prelude_.get());
    painting->setCompileStop(&stop_);
    const Rect placement = previewCanvas(picture, painting->proportion());
    // Declared after the template and before the pattern: when the compilation fails, leaving the
    // function destroys them in the same order as destroyPainting.
    std::unique_ptr<Buffer> canvas;
    std::unique_ptr<Pattern> pattern;
    if (placement.width() > 0 && placement.height() > 0) canvas.reset(host_.createCanvas(placement));
    if (canvas) pattern.reset(painting->createPattern(*canvas));
    describe(*painting, pattern != nullptr, error, report);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (pattern) {
            // The old painting goes as a whole first; moving the new template in directly would
            // destroy the old one while its pattern still exists.
            destroyPainting();
            template_ = std::move(painting);
            canvas_ = std::move(canvas);
            pattern_ = std::move(pattern);
            counter_.reset();
        }
        compiled_ = true;
        compiledDigest_ = digest;
    }
    finish(report, error.code == CompileStop::kStopped);
}

void LivePreviewCore::describe(const Level1Template& painting, bool hasPattern, CompileError& error,
                               PreviewReport& report) {
    // A copy, because the report points to it after the lock is released, when the template may no
    // longer be relied on. The caller's variable has to outlive finish.
    if (const CompileError* e = painting.lastError()) error = *e;
    if (hasPattern) {
        report.outcome = PreviewReport::Outcome::Painting;
    } else if (error.code != 0 && error.line != 0) {
        report.outcome = PreviewReport::Outcome::Error;
        report.error = &error;
    } else {
        // Whatever gave neither a pattern nor an error with a line ends here.
        report.outcome = PreviewReport::Outcome::NoPassport;
    }
}

void LivePreviewCore::finish(const PreviewReport& report, bool stopped) {
    // Raised before the wake, so that a waiter that looks again sees the new count.
    compilations_.fetch_add(1);
    {
        std::lock_guard<std::mutex> wake(wakeMutex_);
    }
    ownerWake_.notify_all();
    if (stopped) return;  // the preview is closing: nobody reads the notes
    host_.report(report);
    host_.pictureChanged();
}

// Under the lock, or when no other thread runs.
void LivePreviewCore::destroyPainting() {
    // The pattern was made by the template on the canvas, so it goes first.
    pattern_.reset();
    canvas_.reset();
    template_.reset();
}

// --- The owner's thread ---

void LivePreviewCore::showFrame(bool wholePicture) {
    char text[FrameCounter::kTextSize];
    // The caller holds lock_ and has checked that there is a canvas.
    counter_.text(text);
    host_.showFrame(*canvas_, text, wholePicture);
}

bool LivePreviewCore::tick() {
    std::unique_lock<std::mutex> guard(lock_, std::defer_lock);
    if (!tryLockFor(guard, std::chrono::milliseconds(kFrameLockMs))) return false;
    if (!canvas_ || !pattern_) return false;
    stepPreview(*pattern_, counter_);
    showFrame(false);
    return true;
}

void LivePreviewCore::redraw() {
    std::unique_lock<std::mutex> guard(lock_, std::defer_lock);
    if (tryLockFor(guard, std::chrono::milliseconds(kFrameLockMs)) && canvas_ && pattern_)
        showFrame(true);
    else
        host_.showNoPicture();
}

void LivePreviewCore::rewind() {
    std::unique_lock<std::mutex> guard(lock_, std::defer_lock);
    if (!tryLockFor(guard, std::chrono::milliseconds(kFrameLockMs))) return;
    if (canvas_ && pattern_) {
        // Only the current count returns to 0; after a run of 120 frames the counter shows 0/120.
        counter_.rewind();
        pattern_->restart();
        canvas_->clear();
        showFrame(false);
    } else {
        host_.showNoPicture();
    }
}

bool LivePreviewCore::lockUntil(std::unique_lock<std::mutex>& lock, Clock::time_point deadline) {
    // Asleep between tries: a finished compilation wakes the wait.
    for (;;) {
        if (lock.try_lock()) return true;
        if (Clock::now() >= deadline) return false;
        waitSlice();
    }
}

void LivePreviewCore::waitSlice() {
    {
        std::unique_lock<std::mutex> wake(wakeMutex_);
        // There is no condition to test here, so the wait may end early or miss a wake. Callers
        // test again after each slice, and the 10 ms bound the delay.
        ownerWake_.wait_for(wake, kSlice);
    }
    // Outside wakeMutex_, so the host's requests are answered while the owner waits.
    host_.serveRequests();
}

bool LivePreviewCore::compiledCatalogNumber(uint32_t& number, uint32_t waitMs) {
    number = 0;
    std::unique_lock<std::mutex> guard(lock_, std::defer_lock);
    host_.raiseCompileThread(true);
    const bool locked = lockUntil(guard, Clock::now() + std::chrono::milliseconds(waitMs));
    host_.raiseCompileThread(false);
    // False means only that the lock was not had in time; true with number 0 means there is no
    // painting.
    if (!locked) return false;
    if (canvas_ && pattern_) number = template_->catalogNumber();
    return true;
}

uint32_t LivePreviewCore::catalogNumberFor(uint32_t digest, uint32_t waitMs) {
    // An empty text is never compiled (see `poll`): waiting for it would
    // freeze Save for the whole wait.
    if (digest == 0) return 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    uint32_t number = 0;
    bool asked = false;
    host_.raiseCompileThread(true);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock_, std::defer_lock);
            if (!lockUntil(guard, deadline)) break;
            if (compiled_ && compiledDigest_ == digest) {
                if (canvas_ && pattern_) number = template_->catalogNumber();
                break;
            }
        }
        // Behind the text: compile it now, and wait for that compilation.
        if (!thread_.joinable() || ended_) break;
        if (!asked) {
            requestRecompile();
            {
                std::lock_guard<std::mutex> wake(wakeMutex_);
                urgent_ = true;
            }
            pollWake_.notify_all();
            asked = true;
        }
        const uint32_t seen = compilations_.load();
        while (compilations_.load() == seen && !ended_ && Clock::now() < deadline) waitSlice();
        if (Clock::now() >= deadline && compilations_.load() == seen) break;
    }
    host_.raiseCompileThread(false);
    return number;
}

bool LivePreviewCore::shutdown(uint32_t waitMs) {
    // Comes first, so that a running compilation starts to end while the rest is set up.
    stop_.request();
    {
        std::lock_guard<std::mutex> wake(wakeMutex_);
        stopping_ = true;
    }
    // Never started or already joined, as when the destructor follows an earlier call.
    if (!thread_.joinable()) return true;
    pollWake_.notify_all();
    host_.raiseCompileThread(true);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    while (!ended_ && Clock::now() < deadline) waitSlice();
    // Read before the join, after which the thread has ended in either case.
    const bool inTime = ended_;
    // A compilation ends at its next statement: the join after a late end is short.
    thread_.join();
    return inTime;
}
