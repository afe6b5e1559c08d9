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
# The museum in a window; without a display, the whole collection in one picture.
sheet=build/native/contact-sheet.png
show_sheet() {
  "$tool" sheet --out "$sheet"
  echo "Open $sheet to see the museum; 'bash tools/run.sh --help' lists what tilbex can do."
}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (DISPLAY and WAYLAND_DISPLAY are unset): rendering the contact sheet instead."
  show_sheet
  exit 0
fi
echo "Opening the museum: Escape or q quits, n the next painting, f framed or full screen, space pauses."
status=0
"$tool" show || status=$?
if [ "$status" -eq 3 ]; then
  echo "The museum's window could not be opened on this display: rendering the contact sheet instead."
  show_sheet
  exit 0
fi
exit "$status"
