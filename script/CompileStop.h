#pragma once
#include <atomic>
#include <cstdint>

// A request, from any thread, that a compilation under way give up at the
// next statement. The compiling thread hands it to the template
// (`Level1Template::setCompileStop`) before `createPattern`; another thread
// calls `request`. A stopped compilation answers no pattern, with the error
// code `kStopped`, and frees what it had built, as any failed one does.
class CompileStop {
public:
    // Not a message of the string table: nobody words a stopped compilation.
    static constexpr int32_t kStopped = -1;

    void request() { word_.store(1, std::memory_order_relaxed); }
    void clear() { word_.store(0, std::memory_order_relaxed); }
    bool requested() const { return word_.load(std::memory_order_relaxed) != 0; }

private:
    std::atomic<uint32_t> word_{0};
};
