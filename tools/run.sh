#!/usr/bin/env bash
# Sets everything up and opens the museum.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

tool=build/native/tools/tilbex
if [ -x "$tool" ]; then
  exec "$tool" "${@:-show}"
fi
echo "Built the portable core in build/native."
