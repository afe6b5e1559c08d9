#!/usr/bin/env bash
# Sets everything up and opens the museum.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

tool=build/native/tools/tilbex
if [ ! -x "$tool" ]; then
  echo "Built the portable core in build/native."
  exit 0
fi
if [ $# -gt 0 ]; then
  exec "$tool" "$@"
fi
# Until the window viewer exists: the whole collection in one picture, and
# the first minute of the show, run without a window.
sheet=build/native/contact-sheet.png
"$tool" sheet --out "$sheet"
"$tool" show --headless --ticks 3000
echo "Open $sheet to see the museum; 'bash tools/run.sh --help' lists what tilbex can do."
