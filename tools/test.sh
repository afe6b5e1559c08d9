#!/usr/bin/env bash
# Sets everything up and runs every test: the native build, the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, the tests where
# threads meet under ThreadSanitizer, then the suites that extend them
# (tools/test.d/*.sh but lib.sh, run in name order).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh native

jobs=$(nproc 2>/dev/null || echo 2)
for preset in native asan tsan; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

for suite in tools/test.d/*.sh; do
  [ -e "$suite" ] || continue
  [ "$(basename "$suite")" = lib.sh ] && continue  # sourced by the suites
  echo "== $(basename "$suite" .sh)"
  bash "$suite"
done
echo "== all tests passed"
