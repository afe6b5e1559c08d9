#!/usr/bin/env bash
# Runs the script fuzzer, or the settings file's. Usage: tools/fuzz.sh [SECONDS [MAX_LEN [TARGET]]]
# (defaults 600 seconds, inputs of up to 16384 bytes and TARGET script; a
# MAX_LEN of 65536 also tries inputs past the largest script, from the start
# of the run; TARGET settings fuzzes the settings file instead)
# The corpus grows in build/fuzz/corpus; findings are written to build/fuzz/findings.
# Every run appends its date, length and executions to build/fuzz/runs.log, and
# the total over all runs logged there is printed at the end. The settings
# fuzzer keeps the same in build/fuzz/settings-corpus, -findings and -runs.log.
set -euo pipefail

# The whole script is read before it runs, so that editing it during a long
# run cannot change what the run does next.
main() {
  cd "$(dirname "$0")/.."
  seconds=${1:-600}
  maxlen=${2:-16384}
  target=${3:-script}
  lencontrol=()
  [ "$maxlen" -gt 16384 ] && lencontrol=(-len_control=0)

  bash tools/install-deps.sh native fuzz
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j 2 >/dev/null

  case "$target" in
    script)
      fuzzer=build/fuzz/script_fuzzer dict=tests/fuzz/script.dict prefix=build/fuzz/ ;;
    settings)
      fuzzer=build/fuzz/settings_fuzzer dict=tests/fuzz/settings/settings.dict prefix=build/fuzz/settings- ;;
    *) echo "fuzz: no fuzzer named $target (script or settings)" >&2; exit 2 ;;
  esac
  corpus=${prefix}corpus
  findings=${prefix}findings
  runlog=${prefix}runs.log
  output=${prefix}last-run.txt
  mkdir -p "$corpus" "$findings"
  shopt -s nullglob
  if [ "$target" = script ]; then
    # Seeds: every painting of the collection, the sample, the test fixtures, the
    # hand-written seeds and the inputs of earlier findings.
    python3 tools/fuzz_seeds.py "$corpus" resources/collection.tbs resources/sample.tbs \
      tests/fixtures/*.tbs tests/fuzz/seeds/*
  else
    python3 tools/fuzz_seeds.py "$corpus" tests/fuzz/settings/seeds/*
  fi
  shopt -u nullglob

  export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  set +e
  "$fuzzer" "$corpus" -dict="$dict" -max_total_time="$seconds" \
    -timeout=20 -rss_limit_mb=2500 -malloc_limit_mb=1024 -max_len="$maxlen" "${lencontrol[@]}" \
    -print_final_stats=1 -artifact_prefix="$findings/" >"$output" 2>&1
  status=$?
  set -e
  grep -E '^(#[0-9]+.*(DONE|pulse)|==|SUMMARY|stat::number_of_executed_units|Done|INFO: seed|.*(ERROR|Test unit written))' \
    "$output" || true

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$output" | tail -n 1)
  echo "$(date -u +%Y-%m-%dT%H:%M:%SZ) target=$target seconds=$seconds max_len=$maxlen executions=${executions:-0} status=$status" \
    >>"$runlog"
  awk '{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == "seconds") s += kv[2]; if (kv[1] == "executions") e += kv[2] } }
       END { printf "fuzz ('"$target"'): %d runs logged, %d seconds, %d executions in total\n", NR, s, e }' "$runlog"

  if [ "$status" -ne 0 ] || ls "$findings"/* >/dev/null 2>&1; then
    echo "fuzz: findings in $findings (exit status $status)" >&2
    exit 1
  fi
  echo "fuzz ($target): no finding in $seconds seconds"
}

# On one line: bash reads it whole before it runs main.
main "$@"; exit $?
