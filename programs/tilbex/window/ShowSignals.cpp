/*
 * Keeps the latest SIGTERM or SIGINT in one atomic number, the only state here: a second signal
 * replaces the first, and nothing clears it.
 */
#include "programs/tilbex/window/ShowSignals.h"

#include <atomic>
#include <csignal>

namespace {

// A lock-free atomic, which a signal handler may store to.
std::atomic<int> gPending{0};

extern "C" void onSignal(int number) { gPending.store(number, std::memory_order_relaxed); }

}  // namespace

void ShowSignals::install() {
    static_assert(std::atomic<int>::is_always_lock_free, "the signal flag must be lock-free");
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int ShowSignals::pending() { return gPending.load(std::memory_order_relaxed); }

void ShowSignals::endBySignal() {
    int number = pending();
    if (!number) return;
    // Without the default action back in place, raise would run onSignal again and return.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    // A blocked signal would stay pending, and raise would return with the process still running.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, number);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::raise(number);
}
