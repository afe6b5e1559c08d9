#pragma once
#include <atomic>
#include <functional>
#include <thread>

#include "script/CompileStop.h"

class Buffer;
class MultiTemplate;
class Pattern;
class Registry;
class Template;

// Makes the pattern of a painting on a thread of its own, so that the thread
// of the window that shows it stays free for the user: the show starts a
// compilation, looks at each tick whether it has ended, and can end it
// within one statement when the show ends. A heavy painting can take many
// seconds to compile; a screen saver must give the desktop back at once.
//
// One compilation at a time: the templates of the museum are not made to be
// compiled from two threads at once, and nothing else of the show may use
// the template, the buffer or the shared random generator until the
// compilation has ended (`take` or `cancel`).
//
// Where the program has no threads (the page's module runs in a worker of
// its own instead), the compilation waits for `take` and runs there, on the
// caller's thread: the show still paints its placeholder for one tick first.
class PatternCompiler {
public:
    // Whether the program has threads to compile on: true unless the program
    // says otherwise at start (the page's module is built without threads).
    static bool threadsAvailable();
    static void setThreadsAvailable(bool available);
    // `ownThread` false: every compilation runs at `take`.
    explicit PatternCompiler(bool ownThread = threadsAvailable()) : ownThread_(ownThread) {}
    // Cancels a compilation under way and takes the stop request back.
    ~PatternCompiler();
    PatternCompiler(const PatternCompiler&) = delete;
    PatternCompiler& operator=(const PatternCompiler&) = delete;

    // Hands the stop request to every script painting of `museum`, so that
    // a playlist's choice stops too, until the compiler is destroyed. The
    // museum must outlive the compiler, and its templates must not be
    // compiled elsewhere meanwhile.
    void watch(Registry& museum);

    // What a compilation is for. `Now`: the show waits for it, its
    // placeholder up, and it runs at the show's priority. `Ahead`: the next
    // painting, made while the one before it is on show; it runs at the
    // background priority, so that it takes only the time the show leaves
    // idle, and a playlist's choice stays where it is until `take` (see
    // MultiTemplate::makeChosen), so a cancelled one has not moved the walk.
    enum class Purpose { Now, Ahead };

    // Starts making a pattern of `painting` for `buffer`, which must both
    // stay until the compilation has been taken or cancelled; false when no
    // thread could be had (the caller then compiles itself).
    bool start(Template& painting, Buffer& buffer, Purpose purpose = Purpose::Now);
    // A compilation was started and not yet taken or cancelled.
    bool running() const { return worker_.joinable() || painting_; }
    // It has ended: `take` will not wait.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Waits for the end of the compilation and answers its pattern (owned by
    // the caller), or null when it failed. A playlist's held choice moves on.
    Pattern* take();
    // Compilations run on a thread of their own.
    bool threaded() const { return ownThread_; }

    // What to call, on the compiling thread, when a compilation someone
    // waits for ends: every compilation for `Now`, and one made `Ahead`
    // once `wakeWhenFinished` is asked. Set before the first `start`.
    void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // The compilation under way calls the wake when it ends, or the wake is
    // called here and now if it has ended already (at most once either way).
    void wakeWhenFinished();
    // Stops a compilation under way at its next statement, waits for it and
    // destroys whatever it made.
    void cancel();

    // The request that stops the compilation under way; `request` may be
    // called from any thread, and from a signal handler. It is cleared as
    // each compilation starts.
    CompileStop& stop() { return stop_; }

private:
    // Waits for the compilation and answers what it made.
    Pattern* join();

    bool ownThread_ = true;
    // The playlist whose choice waits for `take` to move on.
    MultiTemplate* held_ = nullptr;
    // The compilation that waits for `take` without a thread of its own.
    Template* painting_ = nullptr;
    Buffer* buffer_ = nullptr;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    std::function<void()> wake_;
    // Someone waits for the compilation under way: whoever clears it calls
    // the wake, the worker as it ends or wakeWhenFinished if it came later.
    std::atomic<bool> wakeWanted_{false};
    Pattern* made_ = nullptr;
    CompileStop stop_;
    Registry* museum_ = nullptr;
};
