#!/usr/bin/env bash
# The Debian package as a user gets it: built from a copy of the tree with
# debhelper, lintian without errors, installed with dpkg, the installed hack
# run on a root window and under Debian's XScreenSaver (the xscreensaver
# suite over the installed files),
# a painting exported with the installed tool, then removed and purged, with
# no file of it left on the system.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "debian: skipped (installs a package: run as root)"
  exit 0
fi
if dpkg-query -W -f='${Status}' tilbex 2>/dev/null | grep -q "install ok installed"; then
  echo "debian: skipped (a tilbex package is installed on this machine already; it is left alone)"
  exit 0
fi
bash tools/install-deps.sh native display xscreensaver debian

work=$root/build/debian
rm -rf "$work"
mkdir -p "$work"
source tools/test.d/lib.sh
check_pass_word=ok: check_fail_word=FAIL:
installed=0
xvfb=
cleanup() {
  stop_quietly "$xvfb"
  [ "$installed" = 1 ] && dpkg --purge tilbex >/dev/null 2>&1 || true
}
trap cleanup EXIT

# The package takes its version from the one place that holds it.
version=$(bash tools/release.sh --version)

build_package() {
  git ls-files -z | tar --null -T - -cf - | (mkdir -p "$work/src" && cd "$work/src" && tar -xf -)
  local player=
  [ -f build/web/site/player.html ] && player=$root/build/web/site/player.html
  (cd "$work/src" && TILBEX_PLAYER_FILE=$player DEB_BUILD_OPTIONS="parallel=4" \
     dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) || { tail -5 "$work/build.log" | cut -c1-300; return 1; }
  deb=$(ls "$work"/tilbex_"$version"_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || { say "no tilbex_${version}_*.deb in $(ls "$work")"; return 1; }
}

lintian_clean() {
  lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || true
  sed 's/^/   lintian: /' "$work/lintian.log" | head -20
  ! grep -q '^E:' "$work/lintian.log"
}

installs() {
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; return 1; }
  installed=1
  local f
  for f in /usr/bin/tilbex /usr/libexec/xscreensaver/tilbex /usr/share/xscreensaver/config/tilbex.xml \
           /usr/share/man/man6/tilbex.6.gz /usr/share/applications/screensavers/tilbex.desktop \
           /usr/share/applications/tilbex.desktop /usr/share/icons/hicolor/32x32/apps/tilbex.png \
           /usr/share/bash-completion/completions/tilbex /usr/share/zsh/vendor-completions/_tilbex; do
    [ -e "$f" ] || { say "missing: $f"; return 1; }
  done
  file -L /usr/bin/tilbex | grep -q 'stripped' && ! file -L /usr/bin/tilbex | grep -q 'not stripped' ||
    { say "not stripped: $(file -L /usr/bin/tilbex)"; return 1; }
  desktop-file-validate /usr/share/applications/tilbex.desktop /usr/share/applications/screensavers/tilbex.desktop
  # bash completes the commands and a painting's catalog number.
  local words
  words=$(bash -c 'source /usr/share/bash-completion/completions/tilbex
    COMP_WORDS=(tilbex set); COMP_CWORD=1; _tilbex; echo "${COMPREPLY[*]}"
    COMP_WORDS=(tilbex settings --painting 4); COMP_CWORD=3; _tilbex; echo "${COMPREPLY[*]}"')
  local fours
  fours=$(/usr/bin/tilbex list | awk '$3 == "enabled" && $2 ~ /^4/ { print $2 }' | tr '\n' ' ' | sed 's/ $//')
  [ "$words" = "settings
$fours" ] || { say "bash completes: $words"; return 1; }
  # The page lists every painting of the installed museum.
  local want got
  want=$(/usr/bin/tilbex list | awk '$3 == "enabled"' | wc -l)
  got=$(grep -c 'arg-set="--template ' /usr/share/xscreensaver/config/tilbex.xml)
  [ "$want" = "$got" ] || { say "the settings page lists $got of $want"; return 1; }
}

# As the daemon runs a hack: on the root window of a display (where
# XSCREENSAVER_WINDOW is not set), ended by SIGTERM, by which it ends.
hack_runs() {
  local display=:$((40 + RANDOM % 500))
  Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  local i
  for i in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  local home=$work/home
  mkdir -p "$home"
  DISPLAY=$display TILBEX_HOME=$home /usr/libexec/xscreensaver/tilbex --root --template 42 --print-layout \
    >"$work/hack.out" 2>&1 &
  local hack=$!
  for i in $(seq 200); do grep -q 'canvas' "$work/hack.out" 2>/dev/null && break; sleep 0.1; done
  kill -TERM "$hack"
  local code=0
  wait "$hack" || code=$?
  grep -q 'canvas' "$work/hack.out" || { say "no layout: $(head -3 "$work/hack.out")"; return 1; }
  [ "$code" = $((128 + 15)) ] || { say "the hack ended with $code, not by SIGTERM"; return 1; }
}

# The whole XScreenSaver suite over the installed package: the daemon, its
# settings tool and their previews run the package's hack.
under_xscreensaver() {
  TILBEX_FROM_PACKAGE=1 bash tools/test.d/65-xscreensaver.sh >"$work/xscreensaver.log" 2>&1 ||
    { grep -E 'FAILED|^   ' "$work/xscreensaver.log" | head -20; return 1; }
  tail -1 "$work/xscreensaver.log" | sed 's/^/   /'
}

exports() {
  if [ ! -f /usr/share/tilbex/player.html ]; then
    say "no web build here (build/web/site/player.html): the package has no player, export not tried"
    return 0
  fi
  (cd "$work" && TILBEX_HOME=$work/home /usr/bin/tilbex export 44 --out e.html) && grep -q '<html' "$work/e.html"
}

removes_cleanly() {
  dpkg -L tilbex | sort >"$work/files"
  dpkg --purge tilbex >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; return 1; }
  installed=0
  local left=0 f
  while read -r f; do
    [ -f "$f" ] || [ -L "$f" ] || continue
    say "left behind: $f"
    left=1
  done <"$work/files"
  dpkg-query -W tilbex >/dev/null 2>&1 && { say "dpkg still knows tilbex"; return 1; }
  [ "$left" = 0 ]
}

check "the package builds from the tree (version $version)" build_package
[ "$failures" -eq 0 ] || exit 1
check "lintian finds no errors" lintian_clean || true
check "dpkg installs it, with every file in its place" installs || true
check "the installed hack draws on a root window and ends by SIGTERM" hack_runs || true
check "the installed tool exports a painting" exports || true
check "Debian's XScreenSaver runs the installed hack (the xscreensaver suite over the package)" under_xscreensaver || true
check "removing and purging it leaves no file of it" removes_cleanly || true
[ "$failures" -eq 0 ]
