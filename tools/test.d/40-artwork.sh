#!/usr/bin/env bash
# The committed pictures are what the generator draws: regenerates them all
# (bitmaps, icon, cursor and the preview) in a scratch folder and compares
# them byte for byte, so the pictures are up to date and the generator gives
# the same bytes on every run.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/install-deps.sh artwork

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bash tools/artwork/generate.sh --root "$scratch"

status=0
for f in resources/bitmaps/* resources/icons/* resources/icon100.ico resources/cursor7936.cur docs/artwork.png; do
  if ! cmp -s "$f" "$scratch/$f"; then
    echo "FAIL: $f differs from what tools/artwork/generate.sh draws"
    status=1
  fi
done
made=$(cd "$scratch" && find resources docs -type f | sort)
for f in $made; do
  [ -e "$f" ] || { echo "FAIL: $f is drawn but not committed"; status=1; }
done
[ $status -eq 0 ] && echo "artwork: $(echo "$made" | wc -l) files as drawn"
exit $status
