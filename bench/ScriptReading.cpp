// Reading the largest script (its passport pass) for texts of the same size
// but different shapes. Each benchmark reports nanoseconds per byte
// ("ns/byte"); a text of blank lines should read no slower per byte than a
// text of statements, however many lines it has.
#include <benchmark/benchmark.h>

#include <string>

#include "script/Level1Template.h"
#include "script/ScriptSource.h"

namespace {

std::string repeatToLargest(const std::string& head, const std::string& line) {
    std::string text = head;
    while (text.size() + line.size() <= ScriptSource::kMaxTextBytes) text += line;
    return text;
}

void readScript(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Level1Template script(text.c_str(), nullptr);
        benchmark::DoNotOptimize(script.catalogNumber());
    }
    state.counters["ns/byte"] = benchmark::Counter(double(text.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}

void PassportOfStatementLines(benchmark::State& state) {
    readScript(state, repeatToLargest("", "set a to 1\n"));
}

void PassportOfBlankLines(benchmark::State& state) {
    readScript(state, repeatToLargest("catalog# 100\n", "\n"));
}

void PassportOfBlankAndCommentLines(benchmark::State& state) {
    readScript(state, repeatToLargest("catalog# 100\n", "  \t \n# note\n"));
}

}  // namespace

BENCHMARK(PassportOfStatementLines);
BENCHMARK(PassportOfBlankLines);
BENCHMARK(PassportOfBlankAndCommentLines);
