#!/usr/bin/env bash
# The module's HTML pages (resources/pages): every example compiles, the
# committed pictures are what `tilbex render` draws from the examples now,
# every picture there is one of them, and every local link, frame and picture
# of every page names a file of the folder. The about page and the script
# reference are left as a browser shows them in build/pages.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/install-deps.sh native pages
cmake --preset native >/dev/null
cmake --build --preset native --target tilbex >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bash tools/pages/render.sh --root "$scratch"

status=0
listed=$(sed -n 's/^\([^# ][^ ]*\).*/\1/p' tools/pages/pictures.txt)
for picture in $listed; do
  if ! cmp -s "resources/pages/$picture" "$scratch/resources/pages/$picture"; then
    echo "FAIL: resources/pages/$picture differs from what tools/pages/render.sh draws"
    status=1
  fi
done
for f in resources/pages/*.png resources/pages/*.gif; do
  echo "$listed" | grep -qx "$(basename "$f")" || { echo "FAIL: $f is not made by tools/pages/render.sh"; status=1; }
done
python3 tools/pages/pages.py links resources/pages || status=1
[ $status -eq 0 ] && echo "pages: $(echo "$listed" | wc -l) pictures as rendered"

# The about box and the reference at their sizes, as a browser draws them.
shots=build/pages
mkdir -p "$shots"
page_url="file://$PWD/resources/pages"
timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=320,180 \
  --screenshot="$shots/about.png" "$page_url/about.html" >/dev/null 2>&1 || true
timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=620,460 \
  --screenshot="$shots/script.png" "$page_url/script.html" >/dev/null 2>&1 || true
exit $status
