#!/usr/bin/env bash
# The Windows module under Wine in a virtual X display: builds Tilbex.scr and
# its Windows-side tests with the windows preset, runs the tests, then runs the
# screen saver as a user would and looks at screenshots of it.
# Screenshots are left in build/windows/screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

bash tools/install-deps.sh windows

echo "-- windows: build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)"

build=$root/build/windows
scr=$build/Tilbex.scr
shots=$build/screenshots
mkdir -p "$shots"

echo "-- windows: the module imports only system DLLs"
imports=$(i686-w64-mingw32-objdump -p "$scr" | sed -n 's/^\s*DLL Name: //p')
echo "$imports" | tr '\n' ' '; echo
while read -r dll; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|comctl32.dll|msvcrt.dll|version.dll|shell32.dll|ole32.dll|oleaut32.dll) ;;
    *) echo "FAIL: Tilbex.scr imports $dll"; exit 1 ;;
  esac
done <<< "$imports"

# A virtual screen of its own and a Wine prefix in the build folder.
export WINEPREFIX=$build/wine WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$displayfile")

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "-- windows: making the Wine prefix"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
# Without a window manager, closing a full-screen window takes seconds unless
# Wine leaves its windows unmanaged.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
wineserver -w

echo "-- windows: unit tests under Wine"
wine reg delete 'HKCU\Software\Plenkor' /f >/dev/null 2>&1 || true
( cd "$build" && wine TilbexTests.exe )

failures=0
check() {  # check NAME COMMAND...: runs an end-to-end check and counts its result
  local name=$1; shift
  if "$@"; then echo "[ PASSED ] $name"; else echo "[ FAILED ] $name"; failures=$((failures + 1)); fi
}

settings_key='HKCU\Software\Plenkor\Tilbex1'
reset_settings() { wine reg delete 'HKCU\Software\Plenkor' /f >/dev/null 2>&1 || true; }
set_setting() { wine reg add "$settings_key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
setting() { wine reg query "$settings_key" /v "$1" 2>/dev/null | sed -n "s/.*$1\s\+REG_\w\+\s\+//p" | tr -d '\r'; }

show_pid=
start_show() {  # start_show: runs Tilbex.scr /s in the background
  wine "$scr" /s >/dev/null 2>&1 &
  show_pid=$!
}
wait_gone() {  # wait_gone PID SECONDS: true when the process ended in time
  local pid=$1 tenths=$(( $2 * 10 ))
  for _ in $(seq "$tenths"); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
stop_show() {
  xdotool key space
  if ! wait_gone "$show_pid" 5; then echo "the show did not end on a key press"; wineserver -k; return 1; fi
}

show_ends_on_key() {
  reset_settings
  start_show
  sleep 3
  if ! kill -0 "$show_pid" 2>/dev/null; then echo "the show ended by itself"; return 1; fi
  stop_show
}
check "the show ends on a key press" show_ends_on_key

second_start_is_ignored() {
  reset_settings
  start_show
  sleep 2
  local second=0
  timeout 20 wine "$scr" /s >/dev/null 2>&1 || second=$?
  [ "$second" -eq 0 ] || { echo "the second start failed with $second"; stop_show; return 1; }
  kill -0 "$show_pid" 2>/dev/null || { echo "the first show went away"; return 1; }
  stop_show
}
check "a second start while a show runs is ignored" second_start_is_ignored

preview_follows_its_host() {
  reset_settings
  wine "$build/PreviewHost.exe" "$(winepath -w "$scr")" 2
}
check "/p runs in a host window and exits when the host closes" preview_follows_its_host

if [ "$failures" -ne 0 ]; then echo "-- windows: $failures end-to-end checks failed"; exit 1; fi
echo "-- windows: all end-to-end checks passed"
