#!/usr/bin/env bash
# Runs the script fuzzer. Usage: tools/fuzz.sh [SECONDS]   (default 600)
# The corpus grows in build/fuzz/corpus; findings are written to build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

bash tools/install-deps.sh native fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

corpus=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$corpus" "$findings"
# Seeds: every painting of the collection, the sample, the test fixtures.
python3 tools/fuzz_seeds.py "$corpus" resources/collection.tbs resources/sample.tbs \
  tests/fixtures/*.tbs tests/fuzz/seeds/*

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build/fuzz/script_fuzzer "$corpus" -dict=tests/fuzz/script.dict -max_total_time="$seconds" \
  -timeout=10 -rss_limit_mb=2500 -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$findings/" 2>&1 | grep -E '^(#[0-9]+.*(DONE|pulse)|==|SUMMARY|stat::number_of_executed_units|Done|INFO: seed)' || true
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] || ls "$findings"/* >/dev/null 2>&1; then
  echo "fuzz: findings in $findings" >&2
  exit 1
fi
echo "fuzz: no finding in $seconds seconds"
