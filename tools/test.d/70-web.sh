#!/usr/bin/env bash
# The museum's web page: the WebAssembly build (preset web) and the page used
# as a person would, in headless Chromium driven through Selenium, against
# the frames of the native tilbex render.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/install-deps.sh native web

jobs=$(nproc 2>/dev/null || echo 2)
echo "-- web: build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target tilbex >/dev/null

echo "-- web: the module's tone frames"
node build/web/tilbex_tone_check.js
echo "-- web: the module's attractor frames"
node build/web/tilbex_attractor_check.js

echo "-- web: the page in Chromium"
/usr/bin/python3 tests/programs/web/test_page.py build/web/site build/native/tools/tilbex
echo "-- web: the page at a phone's, a laptop's and two screens' sizes"
/usr/bin/python3 tests/programs/web/test_screens.py build/web/site
