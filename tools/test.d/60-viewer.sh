#!/usr/bin/env bash
# The museum's window on Linux, used as a person would: tilbex show in a
# virtual X display, framed and full screen, in a window made by someone else
# and on the root window as XScreenSaver runs it, as a screen saver that ends
# on input and as an interactive viewer; then films and GIFs. It looks at
# screenshots (left in build/native/screenshots) where the printed layout
# says the wall, the frame and the canvas are.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source "$root/tools/test.d/lib.sh"

bash tools/install-deps.sh native display

echo "-- viewer: build"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target tilbex >/dev/null

tool=$root/build/native/tools/tilbex
shots=$root/build/native/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
export TILBEX_HOME=$work/home
gallery=$root/tests/fixtures/viewer/gallery.tbs   # catalog 120, "Test Gallery", frame style 1

xvfb=
pids=()
cleanup() {
  stop_quietly "${pids[@]}" "$xvfb"
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$root/tools/virtual-display.sh"
start_virtual_display "$work/display" -screen 0 1280x720x24


# --- the show and its layout ---------------------------------------------------

show_pid=
show_out=
start_show() {  # start_show NAME ARGS...: tilbex show in the background, its lines in $show_out
  show_out=$work/$1.out; shift
  "$tool" show --print-layout "$@" >"$show_out" 2>"$show_out.err" &
  show_pid=$!
  pids+=("$show_pid")
}
wait_for() {  # wait_for PATTERN SECONDS: true once a line of the show matches
  local i
  for i in $(seq $(($2 * 10))); do
    grep -q -- "$1" "$show_out" 2>/dev/null && return 0
    kill -0 "$show_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q -- "$1" "$show_out" 2>/dev/null
}
wait_painting() {  # a painting has started and has painted for a while
  wait_for 'painting=[0-9]' 20 || { say "no painting started:"; cat "$show_out" "$show_out.err"; return 1; }
  sleep 1.5
}
wait_gone() {  # wait_gone PID SECONDS
  local i
  for i in $(seq $(($2 * 10))); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
stop_show() {
  kill "$show_pid" 2>/dev/null || true
  wait "$show_pid" 2>/dev/null || true
}
layout() { grep '^layout' "$show_out" | grep 'painting=[0-9]' | tail -1; }
field() {  # field LINE NAME: the value of NAME= in a layout line
  sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"
}
# The bitmap of resource number $1.
bitmap() { ls "$root"/resources/bitmaps/"$1"[-_.]*bmp 2>/dev/null | head -1; }

# --- looking at screenshots --------------------------------------------------------

crop() {  # crop IMAGE X Y W H OUT
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"
}
differing() {  # differing A B: how many pixels of two pictures of one size differ
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
mean() {  # mean IMAGE X Y W H: the mean brightness of a region, 0 to 1
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

matches_bitmap() {  # matches_bitmap SHOT X Y ID [BX BY W H]: a region shows a part of a bitmap unchanged
  local shot=$1 x=$2 y=$3 bmp
  bmp=$(bitmap "$4")
  [ -n "$bmp" ] || { say "no bitmap $4"; return 1; }
  local bx=${5:-0} by=${6:-0} w=${7:-} h=${8:-}
  [ -n "$w" ] || w=$(identify -format '%w' "$bmp")
  [ -n "$h" ] || h=$(identify -format '%h' "$bmp")
  crop "$shot" "$x" "$y" "$w" "$h" "$work/part-shot.png"
  crop "$bmp" "$bx" "$by" "$w" "$h" "$work/part-bmp.png"
  local n
  n=$(differing "$work/part-shot.png" "$work/part-bmp.png")
  [ "$n" = 0 ] || { say "$n of ${w}x${h} pixels at $x,$y differ from bitmap $4"; return 1; }
}

wall_tiles=(8464 8480 8496)
top_left=(8469 8485 8501)
bottom_right=(8472 8488 8504)

check_framed() {  # check_framed SHOT LAYOUT: wall, frame, canvas and caption where the layout puts them
  local shot=$1 line=$2
  local style canvas frame caption
  style=$(field "$line" style); canvas=$(field "$line" canvas); frame=$(field "$line" frame)
  caption=$(field "$line" caption)
  IFS=, read -r cl ct cr cb <<<"$canvas"
  IFS=, read -r fl ft fr fb <<<"$frame"
  IFS=, read -r tx ty <<<"$caption"
  local wall=${wall_tiles[$style]} tw th
  tw=$(identify -format '%w' "$(bitmap "$wall")"); th=$(identify -format '%h' "$(bitmap "$wall")")
  # The wall: tiled from the window's corner, up to the frame.
  local w=$((fl < tw ? fl : tw)) h=$((ft < th ? ft : th))
  matches_bitmap "$shot" 0 0 "$wall" 0 0 "$w" "$h" || { say "the wall is not in the top-left corner"; return 1; }
  # The frame: its corners at the frame's corners.
  matches_bitmap "$shot" "$fl" "$ft" "${top_left[$style]}" || return 1
  matches_bitmap "$shot" "$cr" "$cb" "${bottom_right[$style]}" || return 1
  # The canvas: painted, corner to corner, not the black placeholder.
  local m corner
  m=$(mean "$shot" "$cl" "$ct" $((cr - cl)) $((cb - ct)))
  corner=$(mean "$shot" "$cl" "$ct" 40 40)
  above "$m" 0.1 && above "$corner" 0.05 || { say "the canvas is not painted (mean $m, corner $corner)"; return 1; }
  # The caption: text written over the wall under the frame.
  crop "$shot" "$tx" "$ty" 120 10 "$work/caption.png"
  local bx=$((tx % tw)) by=$((ty % th))
  if [ $((bx + 120)) -le "$tw" ] && [ $((by + 10)) -le "$th" ]; then
    crop "$(bitmap "$wall")" "$bx" "$by" 120 10 "$work/caption-wall.png"
    local n
    n=$(differing "$work/caption.png" "$work/caption-wall.png")
    [ "$n" -gt 30 ] || { say "no caption at $tx,$ty ($n pixels differ from the wall)"; return 1; }
  fi
}

framed() {
  start_show framed "$gallery" --framed --size 1280x720 --seed 11
  wait_painting || return 1
  import -window root "$shots/framed.png"
  local line
  line=$(layout)
  say "$line"
  stop_show
  [ "$(field "$line" window)" = 1280x720 ] && [ "$(field "$line" presentation)" = framed ] &&
    [ "$(field "$line" painting)" = 120 ] && [ "$(field "$line" style)" = 1 ] || { say "wrong layout"; return 1; }
  grep -q 'title="Test Gallery"' <<<"$line" || return 1
  check_framed "$shots/framed.png" "$line"
}

low_windows_keep_the_caption() {
  # Frame and caption inside windows lower than the layout was made for; the
  # caption on its cream label.
  local size w h line label canvas
  for size in 800x600 1024x600 1280x720; do
    start_show low-$size "$gallery" --framed --size "$size" --seed 4
    wait_painting || return 1
    line=$(layout)
    local origin ox oy
    origin=$(field "$line" origin); ox=${origin%,*}; oy=${origin#*,}
    import -window root -crop "${size}+${ox}+${oy}" +repage "$shots/low-$size.png"
    stop_show
    say "$line"
    IFS=x read -r w h <<<"$size"
    label=$(field "$line" label); canvas=$(field "$line" canvas)
    IFS=, read -r ll lt lr lb <<<"$label"
    IFS=, read -r cl ct cr cb <<<"$canvas"
    [ "$ct" -ge 0 ] && [ "$lb" -le "$h" ] && [ "$lr" -gt $((ll + 40)) ] ||
      { say "at $size the caption's label $label or the canvas $canvas leaves the window"; return 1; }
    # The card's left column, below the frame and clear of the letters.
    local colour
    colour=$(convert "$shots/low-$size.png" -crop "1x1+$((ll + 1))+$((lb - 2))" -format '%[hex:p{0,0}]' info:)
    [ "${colour:0:6}" = F3EBD3 ] || { say "at $size the label is $colour, not cream"; return 1; }
  done
}

full_screen() {
  start_show full "$gallery" --fullscreen --fps
  wait_painting || return 1
  sleep 1  # the frame rate is shown after a second
  import -window root "$shots/full-screen.png"
  local line
  line=$(layout)
  say "$line"
  stop_show
  [ "$(field "$line" presentation)" = full-screen ] && [ "$(field "$line" canvas)" = 0,0,1280,720 ] || return 1
  # Painted to the corners of the screen, and no wall anywhere.
  local c
  for c in "1240 0" "0 680" "1240 680" "600 340"; do
    set -- $c
    above "$(mean "$shots/full-screen.png" "$1" "$2" 40 40)" 0.05 || { say "black at $1,$2"; return 1; }
  done
  ! matches_bitmap "$shots/full-screen.png" 0 100 8464 0 100 40 40 >/dev/null 2>&1 || return 1
  # The frame rate: yellow figures on black in the top-left corner.
  local yellow
  yellow=$(convert "$shots/full-screen.png" -crop 80x24+8+8 +repage -fuzz 25% -fill white -opaque yellow \
           -fill black +opaque white -colorspace gray -format '%[fx:mean]' info:)
  above "$yellow" 0.03 || { say "no frame rate in the corner ($yellow)"; return 1; }
}

host_pid=
host_id=
host_window() {  # host_window GEOMETRY: an X window made by another program, $host_id
  local log=$work/xev-$1.log
  xev -geometry "$1" -name "host-$1" >"$log" 2>&1 &
  host_pid=$!
  pids+=("$host_pid")
  local i
  for i in $(seq 50); do
    grep -q 'Outer window is' "$log" && break
    sleep 0.1
  done
  host_id=$(sed -n 's/^Outer window is \(0x[0-9a-f]*\).*/\1/p' "$log" | head -1)
  [ -n "$host_id" ] || { say "no host window"; return 1; }
}
close_host() {
  kill "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
}

given_window() {
  # As large as the screen: the show hangs in its frame as asked.
  host_window 1280x720+0+0 || return 1
  local id=$host_id
  start_show window "$gallery" --window-id "$id" --framed
  wait_painting || { close_host; return 1; }
  import -window "$id" "$shots/window-id.png"
  local line
  line=$(layout)
  say "$line"
  stop_show
  # The window is not the show's: it stays as it was when the show ends.
  xwininfo -id "$id" | grep -q 'Map State: IsViewable' || { say "the window was hidden"; close_host; return 1; }
  close_host
  [ "$(field "$line" window)" = 1280x720 ] && [ "$(field "$line" id)" = "$id" ] || { say "not in window $id"; return 1; }
  # xev's own small window sits in the corner: look at the frame and the canvas.
  local style frame canvas
  style=$(field "$line" style); frame=$(field "$line" frame); canvas=$(field "$line" canvas)
  IFS=, read -r fl ft fr fb <<<"$frame"
  IFS=, read -r cl ct cr cb <<<"$canvas"
  matches_bitmap "$shots/window-id.png" "$cr" "$cb" "${bottom_right[$style]}" || return 1
  above "$(mean "$shots/window-id.png" "$cl" "$ct" $((cr - cl)) $((cb - ct)))" 0.1
}

# The show in the host window: a screenshot $shots/NAME.png, its last layout in $pane_line.
show_in_host() {  # show_in_host NAME ARGS...
  start_show "$@"
  wait_painting || { close_host; return 1; }
  import -window "$host_id" "$shots/$1.png"
  stop_show
  close_host
  pane_line=$(layout)
  say "$pane_line"
}

preview_pane() {
  # A window smaller than the screen is a preview, as the pane of
  # xscreensaver-settings: the painting fills it, framed or not.
  host_window 600x340+100+100 || return 1
  local id=$host_id
  show_in_host preview-pane "$gallery" --root --framed --window-id "$id" || return 1
  grep -q "window=600x340 .*id=$id presentation=full-screen interval=20 canvas=0,0,600,340" <<<"$pane_line" || return 1
  above "$(mean "$shots/preview-pane.png" 540 280 60 60)" 0.05 || { say "the pane's corner is black"; return 1; }
}

window_goes() {
  # When the window's owner closes it, the show ends quietly.
  host_window 640x480+0+0 || return 1
  start_show gone "$gallery" --window-id "$host_id"
  wait_painting || { close_host; return 1; }
  close_host
  wait_gone "$show_pid" 5 || { say "the show goes on without its window"; stop_show; return 1; }
  local status=0
  wait "$show_pid" || status=$?
  [ "$status" = 0 ] || { say "status $status: $(cat "$show_out.err")"; return 1; }
}

screen_saver_window() {
  # XScreenSaver's preview: a small window named in XSCREENSAVER_WINDOW, run as 'tilbex --root'.
  host_window 200x150+900+0 || return 1
  local id=$host_id
  XSCREENSAVER_WINDOW=$id show_in_host preview --root "$gallery" || return 1
  grep -q "window=200x150 .*id=$id presentation=full-screen interval=10 canvas=0,0,200,150" <<<"$pane_line" || return 1
  above "$(mean "$shots/preview.png" 100 100 100 50)" 0.05
}

root_window() {
  show_out=$work/root.out
  "$tool" --root "$gallery" --print-layout --framed >"$show_out" 2>&1 &
  show_pid=$!
  pids+=("$show_pid")
  wait_painting || return 1
  import -window root "$shots/root.png"
  local line
  line=$(layout)
  say "$line"
  stop_show
  [ "$(field "$line" window)" = 1280x720 ] || return 1
  check_framed "$shots/root.png" "$line"
}

saver_ends_on_a_key() {
  xdotool mousemove 640 360
  start_show saver "$gallery" --saver
  wait_painting || return 1
  xdotool mousemove_relative 2 2
  sleep 0.7
  kill -0 "$show_pid" 2>/dev/null || { say "a move of 2 pixels ended it"; return 1; }
  xdotool key x
  wait_gone "$show_pid" 5 || { say "a key did not end it"; stop_show; return 1; }
  wait "$show_pid"
}

saver_ends_on_the_mouse() {
  # Each case: how the pointer moves ("by" relative steps, or set down "to" a
  # place at once, as VNC and tablets do), how far from where it was when the
  # saver started, and whether that ends the saver.
  local how dx dy outcome X Y
  while read -r -u 4 how dx dy outcome; do
    start_show saver-mouse "$gallery" --saver
    wait_painting || return 1
    eval "$(xdotool getmouselocation --shell)"
    if [ "$how" = by ]; then xdotool mousemove_relative -- "$dx" "$dy"
    else xdotool mousemove $((X + dx)) $((Y + dy)); fi
    if [ "$outcome" = stays ]; then
      sleep 0.7
      kill -0 "$show_pid" 2>/dev/null || { say "a move $how $dx,$dy from $X,$Y ended it"; return 1; }
      stop_show
    else
      wait_gone "$show_pid" 5 || { say "a move $how $dx,$dy from $X,$Y did not end it"; stop_show; return 1; }
      wait "$show_pid"
    fi
  done 4<<'MOVES'
by 40 0 ends
to -540 -260 ends
to 6 0 ends
to 2 -2 stays
MOVES
  start_show saver-click "$gallery" --saver
  wait_painting || return 1
  xdotool click 1
  wait_gone "$show_pid" 5 || { say "a click did not end it"; stop_show; return 1; }
  wait "$show_pid"
}

paintings_started() { grep -c '^layout.*painting=[0-9]' "$show_out" || true; }
wait_more_paintings() {  # wait_more_paintings COUNT SECONDS: more than COUNT paintings have started
  local i
  for i in $(seq $(($2 * 10))); do
    [ "$(paintings_started)" -gt "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

interactive_keys() {
  xdotool mousemove 300 300
  start_show keys --template 0 --framed --size 900x600
  wait_painting || return 1
  local win started
  win=$(field "$(layout)" id)
  started=$(paintings_started)
  xdotool key n
  wait_more_paintings "$started" 5 || { say "n started no painting"; return 1; }
  started=$(paintings_started)
  xdotool key f
  wait_more_paintings "$started" 5 && [ "$(field "$(layout)" presentation)" = full-screen ] ||
    { say "f did not go full screen"; return 1; }
  xdotool key space
  sleep 0.3
  xdotool getwindowname "$win" | grep -q 'paused' || { say "space did not pause: $(xdotool getwindowname "$win")"; return 1; }
  xdotool key space
  started=$(paintings_started)
  xdotool windowsize "$win" 1000 700
  wait_more_paintings "$started" 5 && grep -q 'window=1000x700 .*canvas=0,0,1000,700' <<<"$(layout)" ||
    { say "resizing laid out nothing"; return 1; }
  started=$(paintings_started)
  xdotool key f
  wait_more_paintings "$started" 5 && [ "$(field "$(layout)" presentation)" = framed ] ||
    { say "f did not go back to the frame"; return 1; }
  kill -0 "$show_pid" || return 1
  xdotool key q
  wait_gone "$show_pid" 5 || { say "q did not quit"; stop_show; return 1; }
  wait "$show_pid"
  say "$(grep -c '^layout' "$show_out") repaints: $(grep -o 'painting=[0-9]*' "$show_out" | tr '\n' ' ')"
}

no_display() {
  local status=0
  env -u DISPLAY "$tool" show >"$work/none.out" 2>&1 || status=$?
  [ "$status" = 3 ] && grep -q 'no display' "$work/none.out"
}

# The commands that open no window load no window library; the show does.
window_libraries_only_for_windows() {
  local loaded
  for command in "--version" "list" "check resources/sample.tbs" "render 41 --size 64x48 --seed 1 --out $work/lib.ppm"; do
    loaded=$(LD_DEBUG=libs $tool $command 2>&1 >/dev/null | grep -o 'calling init: [^ ]*' | grep -E 'SDL|X11|Xext' || true)
    [ -z "$loaded" ] || { say "tilbex $command loaded $(echo $loaded | tr '\n' ' ')"; return 1; }
  done
  # A display that is not there: SDL2 is loaded, and its refusal is said.
  local status=0
  DISPLAY=:987 LD_DEBUG=libs "$tool" show >/dev/null 2>"$work/late.err" || status=$?
  grep -q 'calling init: .*libSDL2' "$work/late.err" && [ "$status" = 3 ] &&
    grep -q 'cannot open the display :987' "$work/late.err" || { say "show on a missing display: $status"; return 1; }
}

headless_still_runs() {
  "$tool" show --headless --ticks 3 --template 0 | grep -q '^tick 1: start'
}

# --- the watched script ------------------------------------------------------------

watch_file=
reported() { grep -c "^$watch_file: " "$show_out" || true; }
wait_reported() {  # wait_reported COUNT SECONDS: the show has reported COUNT compilations of the file
  local i
  for i in $(seq $(($2 * 10))); do
    [ "$(reported)" -ge "$1" ] && { sleep 0.1; return 0; }
    kill -0 "$show_pid" 2>/dev/null || break
    sleep 0.1
  done
  say "$(reported) compilations reported, not $1:"; cat "$show_out" "$show_out.err"; return 1
}
watch_line() { grep '^watch ' "$show_out" | tail -1; }
wait_watch_line() {  # wait_watch_line PATTERN SECONDS: the last watch line matches
  local i
  for i in $(seq $(($2 * 10))); do
    watch_line | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
watch_shot() {  # watch_shot NAME: a screenshot of the show's window, after the strip's slide
  sleep 0.5
  import -window "$(field "$(watch_line)" id)" "$shots/$1.png"
}
band() {  # band SHOT X Y W: the share of the notes strip's yellow in a row of pixels, 0 to 1
  convert "$1" -crop "${4}x1+${2}+${3}" +repage -fuzz 8% -fill white -opaque 'rgb(239,218,96)' \
          -fill black +opaque white -colorspace gray -format '%[fx:mean]' info:
}

watch_edits() {
  # Saved in place, by rename, with an error, mended: the window follows the file.
  watch_file=$work/watched.tbs
  cp "$gallery" "$watch_file"
  start_show watch "$watch_file" --watch --size 800x500
  wait_reported 1 20 || return 1
  grep -q "^$watch_file: ok$" "$show_out" || { say "the first compilation failed"; return 1; }
  local line
  line=$(watch_line)
  say "$line"
  local gallery_area=$(field "$line" area) cl ct cr cb
  IFS=, read -r cl ct cr cb <<<"$gallery_area"
  [ "$cb" = 500 ] && [ "$ct" = 0 ] && [ "$((cr - cl))" -ge 660 ] || { say "the canvas is not fitted"; return 1; }
  for _ in $(seq 20); do
    watch_shot watch-first
    above "$(mean "$shots/watch-first.png" "$cl" 100 $((cr - cl)) 300)" 0.1 && break
  done
  above "$(mean "$shots/watch-first.png" "$cl" 100 $((cr - cl)) 300)" 0.1 || { say "the canvas is not painted"; return 1; }
  ! above "$(mean "$shots/watch-first.png" 0 0 "$cl" 500)" 0.01 || { say "not black beside the canvas"; return 1; }

  # Saved in place: another painting, orange and square, laid out anew. It
  # holds its picture for a minute, and the check waits for its first frames
  # (a busy machine takes a while to compile and show them).
  cat "$root/tests/fixtures/tools/held-square.tbs" >"$watch_file"
  wait_reported 2 10 || return 1
  [ "$(field "$(watch_line)" area)" = 150,0,650,500 ] || { say "not laid out anew: $(watch_line)"; return 1; }
  local orange=0
  for _ in $(seq 20); do
    watch_shot watch-edited
    orange=$(convert "$shots/watch-edited.png" -crop 300x300+200+100 +repage -fuzz 10% -fill white \
             -opaque 'rgb(255,200,0)' -fill black +opaque white -colorspace gray -format '%[fx:mean]' info:)
    above "$orange" 0.9 && break
  done
  above "$orange" 0.9 || { say "the edit is not on show (orange $orange)"; return 1; }

  # Saved as editors do, the old file renamed away and the new one renamed
  # in after a while, with an error in line 4: the gallery plays on, and the
  # error slides in over the top of its canvas.
  cp "$gallery" "$watch_file.new" && mv "$watch_file.new" "$watch_file"
  wait_reported 3 10 || return 1
  { sed -n 1,3p "$gallery"; echo "frame two"; sed -n '5,$p' "$gallery"; } >"$watch_file.new"
  mv "$watch_file" "$watch_file~" && sleep 0.4 && mv "$watch_file.new" "$watch_file"
  wait_reported 4 10 || return 1
  grep -q "^$watch_file: Error in line 4: invalid or missed number two$" "$show_out" ||
    { say "not the worded error: $(tail -2 "$show_out")"; return 1; }
  watch_shot watch-error
  sleep 0.5
  watch_shot watch-error-later
  line=$(watch_line)
  say "$line"
  [ "$(field "$line" painting)" = yes ] && [ "$(field "$line" area)" = "$gallery_area" ] ||
    { say "the last painting is not on show"; return 1; }
  local strip mid
  strip=$(field "$line" strip)
  mid=$((strip / 2))
  [ "$strip" -ge 20 ] || { say "a strip of $strip pixels"; return 1; }
  above "$(band "$shots/watch-error.png" "$cl" 0 $((cr - cl)))" 0.95 || { say "no strip at the top of the canvas"; return 1; }
  above "$(band "$shots/watch-error.png" "$cl" "$mid" $((cr - cl)))" 0.6 || { say "no strip through its middle"; return 1; }
  ! above "$(band "$shots/watch-error.png" "$cl" "$mid" $((cr - cl)))" 0.99 || { say "no text on the strip"; return 1; }
  ! above "$(band "$shots/watch-error.png" "$cl" $((strip + 2)) $((cr - cl)))" 0.1 || { say "the strip is too tall"; return 1; }
  ! above "$(band "$shots/watch-error.png" 0 "$mid" "$cl")" 0.01 || { say "the strip is wider than the canvas"; return 1; }
  crop "$shots/watch-error.png" "$cl" 100 $((cr - cl)) 300 "$work/error-a.png"
  crop "$shots/watch-error-later.png" "$cl" 100 $((cr - cl)) 300 "$work/error-b.png"
  [ "$(differing "$work/error-a.png" "$work/error-b.png")" -gt 1000 ] || { say "the painting stopped"; return 1; }
  # The file was away for a moment: nothing was said of it.
  ! grep -q ': no such file\|invalid or missed passport' "$show_out" || { say "the rename was reported"; return 1; }

  # Mended: the strip slides away.
  cp "$gallery" "$watch_file"
  wait_reported 5 10 || return 1
  watch_shot watch-mended
  ! above "$(band "$shots/watch-mended.png" "$cl" 0 $((cr - cl)))" 0.2 || { say "the strip stayed"; return 1; }
  [ "$(grep -c "^$watch_file: ok$" "$show_out")" = 4 ] || { cat "$show_out"; return 1; }

  # A file that stays away is named in the strip until it is back.
  mv "$watch_file" "$watch_file~"
  wait_watch_line "notes=\"$watch_file: no such file\"" 5 || { say "a file gone for good was not named"; return 1; }
  mv "$watch_file~" "$watch_file"
  wait_watch_line 'notes=""$' 5 && [ "$(field "$(watch_line)" painting)" = yes ] || { say "not back: $(watch_line)"; return 1; }
  [ "$(reported)" = 6 ] || { say "the file's return was compiled again"; cat "$show_out"; return 1; }
  xdotool key q
  wait_gone "$show_pid" 5 || { say "q did not quit"; stop_show; return 1; }
  wait "$show_pid"
}

watch_emptied() {
  # Emptied, the file compiles nothing: the strip says so while the last
  # painting plays on, and goes when the script is back.
  watch_file=$work/emptied.tbs
  cp "$gallery" "$watch_file"
  start_show watch-emptied "$watch_file" --watch --size 640x400
  wait_reported 1 20 || return 1
  : >"$watch_file"
  wait_watch_line "notes=\"$watch_file: the file is empty: the last painting plays on\"" 5 ||
    { say "the emptied file was not named: $(watch_line)"; stop_show; return 1; }
  [ "$(field "$(watch_line)" painting)" = yes ] || { say "the painting went: $(watch_line)"; stop_show; return 1; }
  cp "$gallery" "$watch_file"
  wait_watch_line 'notes=""$' 5 || { say "the note stayed: $(watch_line)"; stop_show; return 1; }
  [ "$(grep -c "^$watch_file: the file is empty" "$show_out")" = 1 ] || { say "not said once"; cat "$show_out"; stop_show; return 1; }
  xdotool key q
  wait_gone "$show_pid" 5 || { say "q did not quit"; stop_show; return 1; }
  wait "$show_pid"
}

ends_by_the_signal() {  # ends_by_the_signal SIGNAL STATUS: the show and the watched script end by the signal
  local args
  for args in "" "--watch"; do
    start_show "signal-$1" "$gallery" $args --size 320x240
    wait_for '^layout\|^watch ' 20 || { say "show $args: nothing shown"; cat "$show_out.err"; stop_show; return 1; }
    kill -"$1" "$show_pid"
    local status=0
    wait "$show_pid" || status=$?
    [ "$status" = "$2" ] || { say "show $args: status $status after SIG$1"; cat "$show_out.err"; return 1; }
  done
}

# --- recordings ------------------------------------------------------------------

gif_film() {
  local gif=$work/film.gif
  "$tool" render "$gallery" --out "$gif" --frame 50 --seed 3 >/dev/null || return 1
  local frames size
  frames=$(identify "$gif" | wc -l)
  size=$(identify -format '%w %h\n' "$gif" | head -1)
  say "GIF: $frames frames of $size, $(stat -c %s "$gif") bytes"
  [ "$frames" = 25 ] && [ "$size" = "320 240" ] || return 1
  # Frame 24 of the GIF is painted frame 49, close to the picture of that frame.
  "$tool" render "$gallery" --out "$work/f49.png" --frame 49 --size 320x240 --seed 3 || return 1
  convert "$gif" -coalesce "$work/gif-%02d.png"
  local error
  error=$(compare -metric RMSE "$work/gif-24.png" "$work/f49.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
  cp "$work/gif-24.png" "$shots/gif-frame.png"
  above 0.05 "$error" || { say "frame 24 is far from the painting (RMSE $error)"; return 1; }
}

mp4_film() {
  local film=$work/film.mp4
  # An odd size is refused with the reason: its players want even sizes.
  ! "$tool" render "$gallery" --out "$film" --frame 30 --size 321x241 >/dev/null 2>&1 && [ ! -e "$film" ] ||
    { say "an odd size was not refused"; return 1; }
  "$tool" render "$gallery" --out "$film" --frame 30 --size 322x242 >/dev/null || return 1
  local probe
  probe=$(ffprobe -v error -count_frames -select_streams v:0 \
          -show_entries stream=nb_read_frames,width,height,r_frame_rate -of csv=p=0 "$film")
  say "film: $probe"
  [ "$probe" = "322,242,50/1,30" ] || return 1
  # Without ffmpeg it says which package to install, and writes nothing.
  local status=0
  env PATH=/nonexistent "$tool" render "$gallery" --out "$work/none.mp4" >"$work/none.txt" 2>&1 || status=$?
  [ "$status" = 1 ] && grep -q 'Debian package ffmpeg' "$work/none.txt" && [ ! -e "$work/none.mp4" ]
}

echo "-- viewer: the window under Xvfb ($DISPLAY)"
check "framed: the wall, the frame, the painted canvas and the caption" framed
check "low windows: the frame and the caption's label stay inside" low_windows_keep_the_caption
check "full screen: the canvas covers the screen" full_screen
check "--window-id: drawn into a window another program made" given_window
check "--window-id: a window smaller than the screen is a preview, filled" preview_pane
check "--window-id: the show ends quietly when its window goes" window_goes
check "XSCREENSAVER_WINDOW: the preview-sized window runs full screen at 10 ms" screen_saver_window
check "--root: drawn on the root window" root_window
check "--saver: a small move does not end it, a key does" saver_ends_on_a_key
check "--saver: a mouse move (relative or to a place) and a click end it" saver_ends_on_the_mouse
check "viewer keys: n, f, space, resizing, q" interactive_keys
check "--watch: an edit, an error in a strip over the playing picture, the mend" watch_edits
check "--watch: an emptied file is named in the strip while the last painting plays on" watch_emptied
check "SIGTERM ends the show and --watch by the signal" ends_by_the_signal TERM 143
check "SIGINT ends the show and --watch by the signal" ends_by_the_signal INT 130
check "no display: says so and exits 3" no_display
check "no window libraries for --version, list, check and render" window_libraries_only_for_windows
check "show --headless still runs" headless_still_runs
echo "-- viewer: recordings"
check "render --out film.gif: an animated GIF at the painting's speed" gif_film
check "render --out film.mp4: a film through ffmpeg, or the package to install" mp4_film

if [ "$failures" -ne 0 ]; then
  echo "viewer: $failures checks failed (screenshots in $shots)"
  exit 1
fi
echo "viewer: all checks passed (screenshots in $shots)"
