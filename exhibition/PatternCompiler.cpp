/*
 * Makes one pattern at a time from a template, on a worker thread or, without one, inside the call
 * that collects it. A caller goes from start() to take(), or to cancel(), which throws the result
 * away. The worker leaves its pattern in made_, which is read only after the thread is joined. A
 * single stop request is shared with the museum's Level1Template entries, so cancelling need not
 * wait for a full compilation.
 */
#include "exhibition/PatternCompiler.h"

#include <atomic>
#include <system_error>

#include "collection/MultiTemplate.h"
#include "collection/Registry.h"
#include "engine/ThreadPriority.h"
#include "engine/Pattern.h"
#include "script/Level1Template.h"
#include "script/Template.h"

namespace {

std::atomic<bool> gThreads{true};

void handOut(Registry& museum, const CompileStop* stop) {
    for (uint32_t i = 0; i < museum.count(); ++i)
        if (auto* painting = dynamic_cast<Level1Template*>(museum.at(i))) painting->setCompileStop(stop);
}

}  // namespace

bool PatternCompiler::threadsAvailable() { return gThreads.load(std::memory_order_relaxed); }

void PatternCompiler::setThreadsAvailable(bool available) { gThreads.store(available, std::memory_order_relaxed); }

// The worker is joined before the templates lose their pointer to stop_, which dies with this
// object.
PatternCompiler::~PatternCompiler() {
    cancel();
    if (museum_) handOut(*museum_, nullptr);
}

void PatternCompiler::watch(Registry& museum) {
    if (museum_) handOut(*museum_, nullptr);
    museum_ = &museum;
    handOut(museum, &stop_);
}

bool PatternCompiler::start(Template& painting, Buffer& buffer, Purpose purpose) {
    // Joining the old worker first matters twice: clearing stop_ earlier could lose its request,
    // and assigning to a joinable std::thread terminates the program.
    cancel();
    stop_.clear();
    finished_.store(false, std::memory_order_relaxed);
    made_ = nullptr;
    const bool ahead = purpose == Purpose::Ahead;
    held_ = ahead ? dynamic_cast<MultiTemplate*>(&painting) : nullptr;
    wakeWanted_.store(!ahead && wake_ && ownThread_, std::memory_order_relaxed);
    if (!ownThread_) {
        painting_ = &painting;
        buffer_ = &buffer;
        // Counts as finished at once, though the work happens in take(); painting and buffer must
        // live until then.
        finished_.store(true, std::memory_order_relaxed);
        return true;
    }
    try {
        MultiTemplate* held = held_;
        worker_ = std::thread([this, &painting, &buffer, ahead, held] {
            // Refused or not, the compilation goes on: lowering is a courtesy.
            if (ahead) ThreadPriority::set(ThreadPriority::background());
            made_ = held ? held->makeChosen(buffer) : painting.createPattern(buffer);
            finished_.store(true, std::memory_order_release);
            // Worker and wakeWhenFinished() both exchange the flag, so whichever finds it true
            // makes the one call.
            if (wakeWanted_.exchange(false, std::memory_order_acq_rel)) wake_();
        });
    } catch (const std::system_error&) {
        held_ = nullptr;
        wakeWanted_.store(false, std::memory_order_relaxed);
        return false;
    }
    return true;
}

void PatternCompiler::wakeWhenFinished() {
    if (!wake_ || !worker_.joinable()) return;
    wakeWanted_.store(true, std::memory_order_release);
    // The worker may have ended before it could see the request.
    if (finished() && wakeWanted_.exchange(false, std::memory_order_acq_rel)) wake_();
}

Pattern* PatternCompiler::join() {
    if (painting_) {
        Template* painting = painting_;
        painting_ = nullptr;
        return held_ ? held_->makeChosen(*buffer_) : painting->createPattern(*buffer_);
    }
    if (!worker_.joinable()) return nullptr;
    worker_.join();
    Pattern* made = made_;
    made_ = nullptr;
    return made;
}

Pattern* PatternCompiler::take() {
    // join() still reads held_ when there is no worker, so it is cleared only afterwards.
    MultiTemplate* held = held_;
    Pattern* made = join();
    held_ = nullptr;
    return held ? held->moveOn(made) : made;
}

void PatternCompiler::cancel() {
    // A cancelled compilation leaves a held choice where it is: its painting
    // was never shown, and is the one the playlist makes next.
    painting_ = nullptr;
    held_ = nullptr;
    // Nobody waits for a compilation that is stopped.
    wakeWanted_.store(false, std::memory_order_relaxed);
    if (!worker_.joinable()) return;
    stop_.request();
    // With painting_ already null, join() can only collect the worker's result, never start a
    // deferred compilation.
    delete join();
}
