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
# A white root window shows wherever the show leaves the screen unpainted.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -wr -nolisten tcp 3>"$displayfile" 2>/dev/null &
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
# The tests that make a browser object (suites named Browser*) run last, below.
( cd "$build" && wine TilbexTests.exe --gtest_filter='-Browser*' )

passes=0
failures=0
check() {  # check NAME COMMAND...: runs an end-to-end check and counts its result
  local name=$1; shift
  if "$@"; then echo "[ PASSED ] $name"; passes=$((passes + 1)); else echo "[ FAILED ] $name"; failures=$((failures + 1)); fi
}

settings_key='HKCU\Software\Plenkor\Tilbex1'
reset_settings() { wine reg delete 'HKCU\Software\Plenkor' /f >/dev/null 2>&1 || true; }
set_setting() { wine reg add "$settings_key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
setting() { wine reg query "$settings_key" /v "$1" 2>/dev/null | sed -n "s/.*$1\s\+REG_\w\+\s\+//p" | tr -d '\r'; }
# The bitmap of the module with resource number $1.
bitmap() { ls "$root"/resources/bitmaps/"$1"[-_.]*bmp 2>/dev/null | head -1; }

show_pid=
start_show() {  # start_show [ENV=VALUE...]: runs Tilbex.scr /s in the background
  env "$@" wine "$scr" /s >/dev/null 2>"$build/show.log" &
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
running() { kill -0 "$show_pid" 2>/dev/null || { echo "the show ended by itself"; return 1; }; }
# The show's window covers the whole screen of the X server.
covers_screen() {
  local geometry
  geometry=$(xwininfo -root -tree | sed -n 's/.*"Museum of Tilbex": (.*)  \([0-9x+-]*\)  .*/\1/p' | head -1)
  echo "show window: $geometry"
  [ "$geometry" = "1280x1024+0+0" ] || { echo "the show's window does not cover the 1280 x 1024 screen"; return 1; }
}
shot() { import -window root "$shots/$1.png"; }

show_ends_on_key() {
  reset_settings
  start_show
  sleep 3
  running || return 1
  stop_show
}
check "the show ends on a key press" show_ends_on_key

show_ends_on_mouse_movement() {
  reset_settings
  xdotool mousemove 640 512
  start_show
  sleep 3
  xdotool mousemove_relative 2 2   # a table knock: within the threshold
  sleep 1
  running || { echo "a 2-pixel movement ended the show"; return 1; }
  xdotool mousemove_relative 40 40
  wait_gone "$show_pid" 5 || { echo "the show did not end on a mouse movement"; wineserver -k; return 1; }
}
check "the show ignores a tiny mouse movement and ends on a real one" show_ends_on_mouse_movement

second_start_is_ignored() {
  reset_settings
  start_show
  sleep 2
  local second=0
  timeout 20 wine "$scr" /s >/dev/null 2>&1 || second=$?
  [ "$second" -eq 0 ] || { echo "the second start failed with $second"; stop_show; return 1; }
  running || return 1
  stop_show
}
check "a second start while a show runs is ignored" second_start_is_ignored

framed_painting() {
  reset_settings
  set_setting TemplateId 42
  start_show
  sleep 6
  running || return 1
  shot framed
  stop_show || return 1
  # The frame style of painting 42, from its passport: frame 1 or less, 2, 3 or more.
  local frame style
  frame=$(awk 'tolower($1) == "catalog#" { n = $2 + 0 } tolower($1) == "frame" && n == 42 { print $2 + 0; exit }' \
          "$root/resources/collection.tbs")
  frame=${frame:-1}; [ "$frame" -lt 1 ] && frame=1; [ "$frame" -gt 3 ] && frame=3
  style=$((8464 + 16 * (frame - 1)))
  echo "painting 42 hangs in frame $frame (pictures from $style)"
  python3 "$root/tests/win/screenshot.py" framed "$shots/framed.png" "$(bitmap $style)" \
    "$(bitmap $((style + 5)))" "$(bitmap $((style + 7)))" "$(bitmap $((style + 6)))" "$(bitmap $((style + 8)))"
}
if [ -n "$(bitmap 8464)" ] && [ -n "$(bitmap 8480)" ] && [ -n "$(bitmap 8496)" ]; then
  check "framed: the wall outside the frame, the frame around a painted canvas, the caption" framed_painting
else
  echo "[ SKIPPED ] framed presentation: the frame pictures are not in resources/bitmaps yet"
fi

full_screen_painting() {
  reset_settings
  set_setting TemplateId 42
  set_setting FullScreen 1
  start_show
  sleep 4
  running || return 1
  covers_screen || { stop_show; return 1; }
  shot full-screen
  stop_show || return 1
  python3 "$root/tests/win/screenshot.py" covered "$shots/full-screen.png"
}
check "full screen: the painting covers the screen" full_screen_painting

direct_draw_painting() {
  reset_settings
  set_setting TemplateId 42
  set_setting FullScreen 1
  set_setting DirectX 1
  start_show WINEDEBUG=trace+ddraw
  # Compiling the painting takes a while on a busy machine: wait for the
  # copies to come rather than for a fixed time.
  local copies=0 waited=0
  sleep 2
  while [ "$waited" -lt 40 ]; do
    copies=$(grep -c 'ddraw_surface1_BltFast' "$build/show.log" || true)
    [ "$copies" -ge 50 ] && break
    sleep 0.5
    waited=$((waited + 1))
  done
  running || return 1
  shot direct-draw
  stop_show || return 1
  echo "frames copied to the screen through DirectDraw: $copies"
  [ "$copies" -ge 50 ] || { echo "the show did not present through DirectDraw"; return 1; }
  [ "$(setting DirectX)" = 0x1 ] || { echo "DirectX was switched off"; return 1; }
  python3 "$root/tests/win/screenshot.py" covered "$shots/direct-draw.png"
}
check "DirectX = 1: the painting shows through DirectDraw" direct_draw_painting

walk_writes_last_walked() {
  reset_settings
  set_setting FullScreen 1
  start_show
  sleep 3
  running || return 1
  stop_show || return 1
  local walked
  walked=$(setting LastWalked)
  echo "LastWalked = $walked"
  [ -n "$walked" ] || { echo "the walk wrote no LastWalked"; return 1; }
}
check "a walk of the collection writes LastWalked" walk_writes_last_walked

preview_follows_its_host() {
  reset_settings
  wine "$build/PreviewHost.exe" "$(winepath -w "$scr")" 2
}
check "/p runs in a host window and exits when the host closes" preview_follows_its_host

configure_dialog() {
  local key=$1 expected=$2 pid window code=0
  wine "$scr" /c >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Museum of Tilbex$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no configuration dialog"; kill "$pid"; return 1; }
  sleep 0.3
  xdotool windowfocus --sync "$window"
  sleep 0.3
  xdotool key "$key"
  wait_gone "$pid" 5 || { echo "the dialog stayed open after $key"; wineserver -k; return 1; }
  wait "$pid" || code=$?
  echo "/c ended with $code after $key"
  [ "$code" -eq "$expected" ]
}
check "/c: Escape closes the dialog with 0" configure_dialog Escape 0
check "/c: Close closes the dialog with 1" configure_dialog space 1
source "$root/tests/win/dialog.sh"
source "$root/tests/win/editor.sh"

high_dpi_full_screen() {
  reset_settings
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  set_setting TemplateId 42
  set_setting FullScreen 1
  start_show
  sleep 4
  local result=0
  running || result=1
  covers_screen || result=1
  shot full-screen-144dpi
  stop_show || result=1
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  [ "$result" -eq 0 ] && python3 "$root/tests/win/screenshot.py" covered "$shots/full-screen-144dpi.png"
}
check "144 dpi: the full-screen painting covers every pixel" high_dpi_full_screen

direct_draw_needs_true_colour() {
  reset_settings
  set_setting FullScreen 1
  set_setting DirectX 1
  local file pid display result=0
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 800x600x16 -nolisten tcp 3>"$file" 2>/dev/null &
  pid=$!
  for _ in $(seq 50); do [ -s "$file" ] && break; sleep 0.1; done
  display=:$(cat "$file")
  wineserver -k 2>/dev/null || true
  wineserver -w
  DISPLAY=$display wine "$scr" /s >/dev/null 2>&1 &
  show_pid=$!
  sleep 3
  running || result=1
  DISPLAY=$display xdotool key space
  wait_gone "$show_pid" 5 || { echo "the show did not end"; result=1; }
  wineserver -k 2>/dev/null || true
  wineserver -w
  kill "$pid"; rm -f "$file"
  echo "DirectX after a show on a 16-bit display: $(setting DirectX)"
  [ "$(setting DirectX)" = 0x0 ] && [ "$result" -eq 0 ]
}
check "DirectX = 1 on a 16-bit display is written back to 0" direct_draw_needs_true_colour

echo "-- windows: frame rate at 1280 x 1024 (painting 42, GDI, the show's 20 ms timer)"
wine "$build/FrameRate.exe" 42 3 0 timer

# Last: under Wine the browser object draws nothing, covers 960 x 768 of the
# screen and swallows the mouse there, and its process outlives Quit, so the
# session is ended after it (never waited for).
browser_tests() {
  local result=0
  ( cd "$build" && wine TilbexTests.exe --gtest_filter='Browser*' ) || result=1
  wineserver -k 2>/dev/null || true
  return $result
}
check "the browser box with the system's browser object" browser_tests

echo "windows: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
