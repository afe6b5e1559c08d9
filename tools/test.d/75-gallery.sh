#!/usr/bin/env bash
# The gallery server from the build, on free ports of the loopback: curl and
# raw requests against it (the module's exact form, the pages, the keeper's
# commands, hostile requests, the limits, SIGTERM, a bounded load with a
# SIGKILL in the middle), then the gallery and the web editor's Publish in
# headless Chromium through Selenium.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/install-deps.sh native gallery web

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target tilbex >/dev/null
# The player and the web museum the gallery serves (built already by 70-web
# in the whole test command; this is a no-op then).
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" >/dev/null

echo "-- gallery: the server with curl and raw requests"
/usr/bin/python3 tests/gallery/server_test.py build/native/tools/tilbex tests/fixtures build/web/site/player.html
echo "-- gallery: in Chromium"
/usr/bin/python3 tests/gallery/browser_test.py build/native/tools/tilbex tests/fixtures build/web/site
