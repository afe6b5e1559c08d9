#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// The outcome of one run of the built tool.
struct ToolRun {
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the tool with the arguments, with TILBEX_HOME set to `home` and the
// working folder `folder`; its output is collected in files there.
inline ToolRun runTool(const std::vector<std::string>& args, const std::string& home, const std::string& folder) {
    ToolRun run;
    std::string outPath = folder + "/.stdout", errPath = folder + "/.stderr";
    pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || none < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
        ::dup2(none, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("TILBEX_HOME", home.c_str(), 1);
        std::vector<char*> argv;
        std::string tool = TILBEX_TOOL;
        argv.push_back(&tool[0]);
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

// The lines of a tool's output, without their line feeds.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
