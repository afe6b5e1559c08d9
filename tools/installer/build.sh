#!/usr/bin/env bash
# Builds the Windows installer with Debian's makensis from the modules of the
# windows and windows64 presets (built first when missing).
# Usage: tools/installer/build.sh OUTPUT.exe
set -euo pipefail
out=$(realpath -m "${1:?usage: tools/installer/build.sh OUTPUT.exe}")
cd "$(dirname "$0")/../.."
root=$(pwd)
bash tools/install-deps.sh installer >/dev/null
jobs=$(nproc); [ "$jobs" -le 6 ] || jobs=6
for preset in windows windows64; do
  if [ ! -f "build/$preset/Tilbex.scr" ]; then
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" >/dev/null
  fi
done
version=$(bash tools/release.sh --version)
value() { sed -n "s/^#define TILBEX_$1 \"\?\([^\"]*\)\"\?$/\1/p" settings/ProductValues.h; }
version4="$(value VERSION_MAJOR).$(value VERSION_MINOR).$(value VERSION_BUILD).$(value VERSION_REVISION)"
mkdir -p "$(dirname "$out")"
makensis -V2 -DVERSION="$version" -DVERSION4="$version4" -DPRODUCT_ID="$(value PRODUCT_ID)" \
  -DMODULE32="$root/build/windows/Tilbex.scr" -DMODULE64="$root/build/windows64/Tilbex.scr" \
  -DICON="$root/resources/icon100.ico" -DOUTFILE="$out" tools/installer/tilbex.nsi
