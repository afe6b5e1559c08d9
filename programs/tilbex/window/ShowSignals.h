#pragma once

// SIGTERM and SIGINT end the show, and the watched script's window, at once:
// the handler only notes the signal. The show's loop, which a compilation does not hold up (it runs on a thread
// of its own), looks at `pending` and cleans up: ending the exhibition stops
// a compilation under way at its next statement. The process then ends by
// the same signal (`endBySignal`), as XScreenSaver expects of a hack it stops.
class ShowSignals {
public:
    // Installs the handlers (before SDL starts, which then leaves them be).
    static void install();
    // The signal that arrived, or 0.
    static int pending();
    // With a signal pending: its default action, raised again. Returns only
    // when no signal is pending.
    static void endBySignal();
};
