#pragma once

class CompileStop;

// SIGTERM and SIGINT end the show at once: the handler only notes the signal
// and asks a compilation under way to stop at its next statement. The show's
// loop looks at `pending`, cleans up, and the process then ends by the same
// signal (`endBySignal`), as XScreenSaver expects of a hack it stops.
class ShowSignals {
public:
    // Installs the handlers (before SDL starts, which then leaves them be).
    static void install();
    // The signal that arrived, or 0.
    static int pending();
    // The stop request that the handler makes; the show hands it to its paintings.
    static const CompileStop& compileStop();
    // With a signal pending: its default action, raised again. Returns only
    // when no signal is pending.
    static void endBySignal();
};
