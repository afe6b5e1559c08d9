#!/usr/bin/env bash
# The benchmarks once, in a quick mode, so that they keep building and running:
# a few iterations of each, without the straightforward forms of the large
# Fourier matrices (those take seconds to minutes). No timing is checked.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset native >/dev/null
cmake --build --preset native --target tilbex_bench -j 2
bench=build/native/tilbex_bench
if [ ! -x "$bench" ]; then
  echo "FAIL: $bench was not built (is Google Benchmark installed?)"
  exit 1
fi
out=build/native/bench-quick.json
"$bench" --benchmark_min_time=0.01 \
  --benchmark_filter='-Build/Fourier(32x32|100x100)[A-Za-z]*/straight' \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 bench/report.py "$out"

# The speed goals' report (tools/bench-report.py) is run by hand; here only
# its plan and its refusal of fewer than 5 runs, which build and measure nothing.
python3 tools/bench-report.py --dry-run --no-build >/dev/null 2>&1 || { echo "FAIL: bench-report.py --dry-run"; exit 1; }
if python3 tools/bench-report.py --dry-run --no-build --runs 3 >/dev/null 2>&1; then
  echo "FAIL: bench-report.py accepted --runs 3"
  exit 1
fi
