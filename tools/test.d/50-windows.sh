#!/usr/bin/env bash
# The Windows modules under Wine in a virtual X display: builds Tilbex.scr and
# its Windows-side tests with the windows (32-bit) and windows64 presets, runs
# the tests, then runs the screen saver as a user would and looks at
# screenshots of it. The 32-bit module is the one run where the machine runs
# 32-bit programs, the 64-bit one elsewhere (see tests/win/wine.sh).
# Screenshots are left in build/windows/screenshots (build/windows64/...).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

bash tools/install-deps.sh windows pages

source "$root/tests/win/wine.sh"
source "$root/tools/test.d/lib.sh"
# TILBEX_WINDOWS_CHECKS=REGEX runs only the checks whose names match, when
# working on one of them.
check_only=${TILBEX_WINDOWS_CHECKS:-}

echo "-- windows: build"
for preset in windows windows64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)"
done
# The frames check and the editor's error check compare with the native tool
# (built already when the whole test command runs).
cmake --preset native >/dev/null
cmake --build --preset native --target tilbex -j "$(nproc 2>/dev/null || echo 2)"

echo "-- windows: the modules import only system DLLs"
imports_only_system_dlls i686-w64-mingw32-objdump "$root/build/windows/Tilbex.scr"
imports_only_system_dlls x86_64-w64-mingw32-objdump "$root/build/windows64/Tilbex.scr"

# The whole suite runs on the 32-bit module where this machine runs 32-bit
# programs, and on the 64-bit one where it cannot, or where
# TILBEX_WINDOWS_64_ONLY=1 asks for that path on a machine that could run both.
only_64=
if [ "${TILBEX_WINDOWS_64_ONLY:-0}" = 1 ]; then
  only_64="TILBEX_WINDOWS_64_ONLY=1 asks for the 64-bit path"
elif ! runs_32_bit_programs; then
  only_64="this machine does not run 32-bit programs"
fi
if [ -n "$only_64" ]; then
  bits=64
  echo "-- windows: the 32-bit module was built and its imports checked but not run: $only_64"
else
  bits=32
fi
build=$root/build/windows
[ "$bits" = 64 ] && build=$root/build/windows64
scr=$build/Tilbex.scr
shots=$build/screenshots
mkdir -p "$shots"
echo "-- windows: the suite runs the ${bits}-bit module under ${bits}-bit Wine"

# A virtual screen of its own and a Wine prefix in the build folder.
use_wine "$bits" "$build/wine" "$build/wine-commands"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
displayfile=$(mktemp)
# A white root window shows wherever the show leaves the screen unpainted.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -wr -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_quietly "$xvfb"
  rm -f "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$displayfile")
make_prefix



settings_key='HKCU\Software\Plenkor\Tilbex1'
reset_settings() { wine reg delete 'HKCU\Software\Plenkor' /f >/dev/null 2>&1 || true; }
set_setting() { wine reg add "$settings_key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
setting() { wine reg query "$settings_key" /v "$1" 2>/dev/null | sed -n "s/.*$1\s\+REG_\w\+\s\+//p" | tr -d '\r'; }
# The bitmap of the module with resource number $1.
bitmap() { ls "$root"/resources/bitmaps/"$1"[-_.]*bmp 2>/dev/null | head -1; }

unit_tests() {  # unit_tests BUILD: the test program of BUILD but for the browser suites, which run last
  wine reg delete 'HKCU\Software\Plenkor' /f >/dev/null 2>&1 || true
  ( cd "$1" && wine TilbexTests.exe --gtest_filter='-Browser*' )
}
check "the ${bits}-bit module's unit tests" unit_tests "$build"

# The module's engine is built by another compiler, with the Windows C
# library's functions: its pictures must still be the native tool's (the
# native preset's, which the test command builds first), byte for byte.
# Every painting to its end (the longest runs 2381 frames): its first frame
# and every 10th at a small size, its first and every 100th at an odd size
# (the maps, compiled for it). The tool paints each painting once for them
# (about 2 s at the small size and 15 s at the odd one, one core).
same_frames_as_the_tool() {  # same_frames_as_the_tool WxH FRAME...
  local size=$1 tool=$root/build/native/tools/tilbex digests
  shift
  [ -x "$tool" ] || { echo "no native tool at build/native/tools/tilbex: build the native preset first"; return 1; }
  digests=$(mktemp)
  ( cd "$build" && wine FrameDigests.exe "$size" 7 "$@" ) > "$digests" &&
    python3 "$root/tests/win/same-frames.py" "$tool" "$digests" "$size" 7 "$@"
  local status=$?
  rm -f "$digests"
  return $status
}
check "the ${bits}-bit module paints every painting as the native tool does (320 x 200)" \
  same_frames_as_the_tool 320x200 1 $(seq 10 10 2400)
check "the ${bits}-bit module paints every painting as the native tool does (1921 x 1081)" \
  same_frames_as_the_tool 1921x1081 1 $(seq 100 100 2400)

show_pid=
show_window_up() {  # show_window_up SECONDS: true once the show's window is there and has the keyboard
  for _ in $(seq $(( $1 * 10 ))); do
    [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "Museum of Tilbex" ] && return 0
    sleep 0.1
  done
  return 1
}
start_show() {  # start_show [ENV=VALUE...]: runs Tilbex.scr /s in the background, until its window is there
  env "$@" wine "$scr" /s >/dev/null 2>"$build/show.log" &
  show_pid=$!
  # Keys and screenshots are for the window: on a busy machine Wine takes
  # seconds to show it.
  show_window_up 30 || echo "note: no show window after 30 s"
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
find_window() {  # find_window NAME: the id of a window whose name matches, once there is one (10 s at most)
  local found
  for _ in $(seq 100); do
    found=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# A second virtual screen of 800 x 600 at depth $1 for a check of its own, at
# $side_display: Wine starts again, so that its desktop goes to the display of
# the next program. end_side_display stops Wine and the screen.
side_pid= side_file= side_display=
start_side_display() {
  side_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "800x600x$1" -nolisten tcp 3>"$side_file" 2>/dev/null &
  side_pid=$!
  for _ in $(seq 50); do [ -s "$side_file" ] && break; sleep 0.1; done
  side_display=:$(cat "$side_file")
  wineserver -k 2>/dev/null || true
  wineserver -w
}
end_side_display() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  kill "$side_pid"; rm -f "$side_file"
}
# The show's window covers the whole screen of the X server.
covers_screen() {
  local geometry
  geometry=$(xwininfo -root -tree | sed -n 's/.*"Museum of Tilbex": (.*)  \([0-9x+-]*\)  .*/\1/p' | head -1)
  echo "show window: $geometry"
  [ "$geometry" = "1280x1024+0+0" ] || { echo "the show's window does not cover the 1280 x 1024 screen"; return 1; }
}
shot() { import -window root "$shots/$1.png"; }
# shot_until NAME TRIES CHECK [ARG...]: screenshots NAME, a second apart, until
# CHECK ARG... SHOT passes (a painting compiles for a while before its first
# frame, longer on a busy machine); prints the last check's words.
shot_until() {
  local name=$1 tries=$2; shift 2
  local status=1
  for _ in $(seq "$tries"); do
    shot "$name"
    "$@" "$shots/$name.png" > "$build/shot-check.log" 2>&1 && { status=0; break; }
    running >/dev/null || break
    sleep 1
  done
  cat "$build/shot-check.log"
  return "$status"
}
screenshot_check() { python3 "$root/tests/win/screenshot.py" "$@"; }
# covered SHOT: a painting is on show (not the black of the window before
# its first frame: shot_until waits for it), the show's window covers the
# screen, and its painting every part of it.
covered() { covers_screen && screenshot_check covered "$1"; }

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
  running || return 1
  # The frame style of painting 42, from its passport: frame 1 or less, 2, 3 or more.
  local frame style
  frame=$(awk 'tolower($1) == "catalog#" { n = $2 + 0 } tolower($1) == "frame" && n == 42 { print $2 + 0; exit }' \
          "$root/resources/collection.tbs")
  frame=${frame:-1}; [ "$frame" -lt 1 ] && frame=1; [ "$frame" -gt 3 ] && frame=3
  style=$((8464 + 16 * (frame - 1)))
  echo "painting 42 hangs in frame $frame (pictures from $style)"
  framed_shot() {
    screenshot_check framed "$1" "$(bitmap $style)" \
      "$(bitmap $((style + 5)))" "$(bitmap $((style + 7)))" "$(bitmap $((style + 6)))" "$(bitmap $((style + 8)))"
  }
  local result=0
  shot_until framed 60 framed_shot || result=1
  stop_show || return 1
  return "$result"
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
  running || return 1
  local result=0
  shot_until full-screen 60 covered || result=1
  stop_show || return 1
  return "$result"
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
  screenshot_check covered "$shots/direct-draw.png"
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
  window=$(find_window '^Museum of Tilbex$') || { echo "no configuration dialog"; kill "$pid"; return 1; }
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
  local result=0
  running || result=1
  shot_until full-screen-144dpi 60 covered || result=1
  stop_show || result=1
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  [ "$result" -eq 0 ]
}
check "144 dpi: the full-screen painting covers every pixel" high_dpi_full_screen

direct_draw_needs_true_colour() {
  reset_settings
  set_setting FullScreen 1
  set_setting DirectX 1
  local result=0
  start_side_display 16
  DISPLAY=$side_display wine "$scr" /s >/dev/null 2>&1 &
  show_pid=$!
  DISPLAY=$side_display show_window_up 30 || echo "note: no show window after 30 s"
  running || result=1
  DISPLAY=$side_display xdotool key space
  wait_gone "$show_pid" 5 || { echo "the show did not end"; result=1; }
  end_side_display
  echo "DirectX after a show on a 16-bit display: $(setting DirectX)"
  [ "$(setting DirectX)" = 0x0 ] && [ "$result" -eq 0 ]
}
check "DirectX = 1 on a 16-bit display is written back to 0" direct_draw_needs_true_colour

# The caption label's bounding box in SHOT: the card's colour.
label_box() {
  convert "$1" -fill black +opaque '#F3EBD3' -fill white -opaque '#F3EBD3' -format '%@' info:
}
label_height() { local w h; IFS='x+' read -r w h _ <<<"$(label_box "$1")"; echo "$h"; }
# caption_label SHOT: the label lies whole on the 800 x 600 screen, at its
# bottom, with black letters on it.
caption_label() {
  local box w h y letters
  box=$(label_box "$1")
  IFS='x+' read -r w h _ y <<<"$box"
  letters=$(convert "$1" -crop "$box" +repage -threshold 30% -negate -format '%[fx:int(mean*w*h)]' info:)
  echo "label $box, $letters dark pixels on it"
  [ "$w" -gt 80 ] && [ "$h" -ge 24 ] && [ "$((y + h))" -le 600 ] && [ "$y" -gt 300 ] && [ "$letters" -gt 80 ] ||
    { echo "no whole label with its caption at the bottom of the screen"; return 1; }
}
caption_on_low_screens() {
  # On an 800 x 600 screen, at 96 and 144 dpi, the caption's cream label lies
  # whole on the screen under the frame, taller for the larger font.
  local dpi result=0 heights=()
  local main=$DISPLAY
  start_side_display 24
  export DISPLAY=$side_display
  for dpi in 96 144; do
    if [ "$dpi" = 96 ]; then wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
    else wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1; fi
    wineserver -k 2>/dev/null || true
    wineserver -w
    reset_settings
    set_setting TemplateId 42
    wine "$scr" /s >/dev/null 2>&1 &
    show_pid=$!
    show_window_up 30 || echo "note: no show window after 30 s"
    echo "$dpi dpi:"
    shot_until "framed-800x600-${dpi}dpi" 60 caption_label || result=1
    xdotool key space
    wait_gone "$show_pid" 5 || { echo "the show did not end"; result=1; }
    heights+=("$(label_height "$shots/framed-800x600-${dpi}dpi.png")")
  done
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  export DISPLAY=$main
  end_side_display
  [ "${heights[1]:-0}" -gt "${heights[0]:-0}" ] || { echo "the label does not grow with the font"; result=1; }
  [ "$result" -eq 0 ]
}
check "800 x 600 at 96 and 144 dpi: the caption on its label, inside the screen" caption_on_low_screens
# The heaviest painting a user can write compiles for seconds under Wine
# (longer on a slower machine); a key pressed meanwhile ends the show within
# a second. The time from the key to the end of the process is measured
# against that of a light painting, so that Wine's own time to end a process
# is not counted.
key_to_end_ms() {  # key_to_end_ms SECONDS SHOT [INPUT...]: input (a key) SECONDS after the window shows; prints the ms to the end
  local wait=$1 name=$2; shift 2
  local input=("$@")
  [ ${#input[@]} -gt 0 ] || input=(key space)
  start_show
  show_window_up 20 || { echo "no show window" >&2; wineserver -k; return 1; }
  sleep "$wait"
  running >&2 || return 1
  shot "$name"
  local t0 t1
  t0=$(date +%s%N)
  xdotool "${input[@]}"
  wait_gone "$show_pid" 10 || { echo "the show did not end on a key press" >&2; wineserver -k; return 1; }
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}
heaviest_painting_ends_at_once() {
  reset_settings
  set_setting FullScreen 1
  set_setting TemplateId 42
  local light heavy status=0
  light=$(key_to_end_ms 3 light-painting) || return 1
  python3 "$root/tools/heaviest_script.py" "$build/MyScript.tbs" 100
  set_setting TemplateId 100
  heavy=$(key_to_end_ms 1 heaviest-compiling) || status=1
  local moved=0
  if [ "$status" -eq 0 ]; then
    xdotool mousemove 640 512
    moved=$(key_to_end_ms 1 heaviest-compiling-mouse mousemove_relative 40 40) || status=1
  fi
  rm -f "$build/MyScript.tbs"
  [ "$status" -eq 0 ] || return 1
  # Still compiling when the key came: the loading ornament in the middle of a black screen.
  local centre corner
  centre=$(mean_of "$shots/heaviest-compiling.png" 563 466 154 91)
  corner=$(mean_of "$shots/heaviest-compiling.png" 0 0 400 400)
  if [ "$corner" != 0 ] || ! awk -v c="$centre" 'BEGIN { exit !(c > 0.05) }'; then
    echo "note: the compilation had ended before the key (centre $centre, corner $corner)"
  fi
  echo "to the end: ${heavy} ms from a key and ${moved} ms from a mouse movement while the heaviest painting compiles," \
    "${light} ms from a key for a light painting"
  [ "$heavy" -le $((light + 1000)) ] && [ "$moved" -le $((light + 1000)) ] ||
    { echo "the show took more than a second longer to end"; return 1; }
}
mean_of() {  # mean_of IMAGE X Y W H: the mean brightness of a region, 0 to 1
  /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -format '%[fx:mean]' info:
}
check "the heaviest painting: a key or a mouse movement during its compilation ends the show within a second" heaviest_painting_ends_at_once

echo "-- windows: frame rate at 1280 x 1024 (painting 42, GDI, the show's 20 ms timer)"
wine "$build/FrameRate.exe" 42 3 0 timer

page_without_browser_object() {
  # A prefix made without Wine's HTML engine has no handler for .html files:
  # give it the one a usual prefix has (winebrowser), and make winebrowser
  # hand the page to a recorder instead of a browser window.
  local recorder=$build/record-browser.sh record=$build/recorded-pages.txt url file result=0
  printf '#!/bin/sh\necho "$1" >> "%s"\n' "$record" > "$recorder"
  chmod +x "$recorder"
  rm -f "$record"
  wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$recorder" /f >/dev/null 2>&1
  ( cd "$build" && wine OpenModulePage.exe about.html ) || result=1
  for _ in $(seq 100); do [ -s "$record" ] && break; sleep 0.1; done
  wine reg delete 'HKCU\Software\Wine\WineBrowser' /f >/dev/null 2>&1 || true
  wine reg delete 'HKCR\.html' /f >/dev/null 2>&1 || true
  [ "$result" -eq 0 ] || return 1
  url=$(head -1 "$record" 2>/dev/null)
  echo "winebrowser was given $url"
  case $url in file://*/about.html) ;; *) echo "the handler was not given the written about page"; return 1 ;; esac
  file=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1][len("file://"):]))' "$url")
  for f in "$root"/resources/pages/*; do
    cmp -s "$f" "$(dirname "$file")/$(basename "$f")" || { echo "$(basename "$f") was not written as the module carries it"; return 1; }
  done
  # The written page, opened by a browser, looks exactly as the page of the
  # repository: its style sheet and picture came along.
  timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=320,180 \
    --screenshot="$shots/about-written.png" "$url" >/dev/null 2>&1
  timeout 60 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=320,180 \
    --screenshot="$shots/about-repository.png" "file://$root/resources/pages/about.html" >/dev/null 2>&1
  local differ
  differ=$(compare -metric AE "$shots/about-written.png" "$shots/about-repository.png" null: 2>&1 || true)
  echo "pixels that differ between the written and the repository's about page: $differ"
  [ "$differ" = 0 ]
}
check "without a browser object, About writes its page and files and opens them with winebrowser" page_without_browser_object

page_of_a_module_with_a_cut_off_name() {
  # A module file name longer than the 260 characters the module asks for.
  local deep=$build/long output
  for _ in 1 2 3 4 5 6; do deep=$deep/$(printf 'a%.0s' $(seq 45)); done
  mkdir -p "$deep"
  cp "$build/OpenModulePage.exe" "$deep/"
  output=$(cd "$build" && wine "$deep/OpenModulePage.exe" about.html 2>&1 || true)
  rm -rf "$build/long"
  echo "$output"
  echo "$output" | grep -q '^opened about.html: nothing' || return 1
  if echo "$output" | grep -q '^file '; then echo "a page was written for a module whose name is cut off"; return 1; fi
}
check "a module whose file name is cut off opens no page" page_of_a_module_with_a_cut_off_name

# Last: under Wine the browser object draws nothing, covers 960 x 768 of the
# screen and swallows the mouse there, and its process outlives Quit, so the
# session is ended after it (never waited for).
# Wine's browser server now and then refuses an object or stops answering
# while an earlier one is still ending (seen on a loaded machine, never when
# run alone): a failed run is shown, and the tests get one more, fresh run.
browser_tests() {  # browser_tests [BUILD]: the browser suites of the test program of BUILD ($build)
  local attempt dir=${1:-$build}
  for attempt in 1 2; do
    if ( cd "$dir" && timeout 120 wine TilbexTests.exe --gtest_filter='Browser*' ); then
      wineserver -k 2>/dev/null || true
      return 0
    fi
    echo "browser tests: run $attempt failed"
    wineserver -k 2>/dev/null || true
    sleep 1
  done
  return 1
}
check "the browser box with the system's browser object" browser_tests

if [ "$bits" = 32 ]; then
  # Where both run, the 64-bit module's own test program runs too, in a
  # 64-bit prefix of its own.
  echo "-- windows: the 64-bit module's unit tests under 64-bit Wine"
  wineserver -k 2>/dev/null || true
  use_wine 64 "$root/build/windows64/wine" "$root/build/windows64/wine-commands"
  make_prefix
  check "the 64-bit module's unit tests" unit_tests "$root/build/windows64"
  check "the 64-bit module's browser box" browser_tests "$root/build/windows64"
fi

echo "windows: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
