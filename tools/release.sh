#!/usr/bin/env bash
# Makes every artefact of one version in one folder, build/release/VERSION:
#   Tilbex.scr (32-bit) and Tilbex64.scr (64-bit), the Windows installer
#   Tilbex-VERSION-setup.exe, the Debian package tilbex_VERSION_ARCH.deb,
#   the web museum as tilbex-web-VERSION.tar.gz, and SHA256SUMS of them all.
# The version has one home, settings/ProductValues.h: the tool's --version,
# the module's version resource, the package and the installer take it
# from there (debian/changelog is checked against it).
# Usage: tools/release.sh            everything, as root on Debian 12
#        tools/release.sh --version  prints the version
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

product_value() { sed -n "s/^#define TILBEX_VERSION_$1 \([0-9]*\)$/\1/p" settings/ProductValues.h; }
version="$(product_value MAJOR).$(product_value MINOR).$(product_value BUILD)"
revision=$(product_value REVISION)
[ "$revision" = 0 ] || version="$version.$revision"
if [ "${1:-}" = "--version" ]; then
  echo "$version"
  exit 0
fi
[ $# -eq 0 ] || { echo "usage: tools/release.sh [--version]" >&2; exit 2; }

changelog=$(sed -n '1s/^tilbex (\([^)]*\)).*/\1/p' debian/changelog)
[ "$changelog" = "$version" ] || {
  echo "release: debian/changelog is at $changelog, settings/ProductValues.h at $version: add a changelog entry" >&2
  exit 1
}

bash tools/install-deps.sh native windows web debian installer
jobs=$(nproc); [ "$jobs" -le 6 ] || jobs=6
out=$root/build/release/$version
rm -rf "$out"
mkdir -p "$out"

for preset in windows windows64 web; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
cp build/windows/Tilbex.scr "$out/Tilbex.scr"
cp build/windows64/Tilbex.scr "$out/Tilbex64.scr"

bash tools/installer/build.sh "$out/Tilbex-$version-setup.exe"

# The package from a copy of the tree, so that nothing is written beside it.
src=$root/build/release/deb-src
rm -rf "$src" "$root"/build/release/tilbex_* "$root"/build/release/tilbex-dbgsym_*
mkdir -p "$src"
git ls-files -z | tar --null -T - -cf - | (cd "$src" && tar -xf -)
(cd "$src" && TILBEX_PLAYER_FILE=$root/build/web/site/player.html DEB_BUILD_OPTIONS="parallel=$jobs" \
   dpkg-buildpackage -us -uc -b >"$root/build/release/deb.log" 2>&1) ||
  { tail -30 "$root/build/release/deb.log"; exit 1; }
mv "$root"/build/release/tilbex_"$version"_*.deb "$out/"
rm -rf "$src" "$root"/build/release/tilbex_* "$root"/build/release/tilbex-dbgsym_*

tar -C build/web -czf "$out/tilbex-web-$version.tar.gz" --owner=0 --group=0 --transform "s,^site,tilbex-web-$version," site

(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "release $version in build/release/$version:"
(cd "$out" && ls -l)
