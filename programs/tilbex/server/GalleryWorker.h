#pragma once
#include <cstdint>
#include <string>

#include "gallery/ScriptCheck.h"

// The check of a posted script in a process of its own: the tool itself,
// started as "tilbex gallery worker", given the script on its standard input
// and answering a WorkerReport on its standard output. The server never
// compiles a visitor's script in its own process.
class WorkerCheck : public ScriptCheck {
public:
    struct Limits {
        uint32_t cpuSeconds = 10;      // RLIMIT_CPU: the worker is killed past it
        uint32_t wallSeconds = 20;     // a worker still running then is killed
        uint64_t memoryBytes = 1ull << 30;  // RLIMIT_AS (left off under the sanitizers)
        size_t outputBytes = 4u << 20; // the most of a report that is read
    };

    // `program` is this tool's own file.
    WorkerCheck(const std::string& program, const Limits& limits) : program_(program), limits_(limits) {}
    CheckResult check(const std::string& script) override;

private:
    std::string program_;
    Limits limits_;
};

// "tilbex gallery worker": reads a script on the standard input and writes
// its report (the verdict of tilbex check at 640x480 and, for a painting, a
// 160x120 thumbnail of frame 100 and an animated GIF of the three seconds
// after it) to the standard output. It writes no file.
int runGalleryWorker();
