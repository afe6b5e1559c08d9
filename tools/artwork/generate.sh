#!/usr/bin/env bash
# Draws every picture of the module (resources/bitmaps/, the icon and the
# cursor) and the preview docs/artwork.png.  Needs the "artwork" group of
# tools/install-deps.sh (Debian's python3, python3-pil, fonts-dejavu-core).
#   bash tools/artwork/generate.sh [--root DIR] [--no-preview]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Debian's own interpreter, which has Debian's Pillow.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec "$python" -B "$here/generate.py" "$@"
