#pragma once
#include <cstdint>
#include <string>

// What the check of a posted script found.
struct CheckResult {
    enum class Kind {
        Compiles,  // a painting: title, derivation, catalog and thumbnail are set
        Error,     // not a painting: `message` is the worded error, as tilbex check words it
        Failed,    // the check itself failed (killed for its limits, no answer): `message` says why
    };
    Kind kind = Kind::Failed;
    std::string message;
    std::string title;
    std::string derivation;
    uint32_t catalog = 0;
    std::string thumbnail;  // PNG
    std::string preview;    // animated GIF; empty when none could be made
};

// Checks one script away from the caller (the server runs it in a worker
// process with limits); must be callable from several threads at once.
class ScriptCheck {
public:
    virtual ~ScriptCheck() = default;
    virtual CheckResult check(const std::string& script) = 0;
};

// The worker's answer on its standard output, and its reading by the server:
//   "compiles\n" CATALOG "\n" TITLE "\n" DERIVATION "\n" PNG-BYTES "\n" GIF-BYTES "\n" PNG GIF
//   "error\n" MESSAGE
// Titles and derivations are passport lines (no line feed in them).
namespace WorkerReport {

std::string compiles(uint32_t catalog, const std::string& title, const std::string& derivation,
                     const std::string& png, const std::string& gif);
std::string error(const std::string& message);
// Reads a report; a report that is cut short or malformed is Failed.
CheckResult read(const std::string& report);

}  // namespace WorkerReport
