#!/usr/bin/env bash
# The museum as an XScreenSaver hack, with Debian's real XScreenSaver in a
# virtual X display of two screens: the README's steps followed as they
# stand (install, ~/.xscreensaver written by the settings tool, the
# programs: line, the daemon), then xscreensaver-command -activate, -select
# and -deactivate, the hack's exit by SIGTERM, a painting of its own on each
# screen, and the preview of xscreensaver-settings. XScreenSaver runs no
# hacks as root: the daemon and the settings tool run as a user made for the
# test and removed after it. Screenshots are left in build/native/screenshots.
# With TILBEX_FROM_PACKAGE=1 (the Debian package's suite) the hack is the
# one the installed package put in place, and the README's install lines are
# not followed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source "$root/tools/test.d/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "xscreensaver: skipped (installs the hack and makes a user for the daemon: run as root)"
  exit 0
fi
bash tools/install-deps.sh native display xscreensaver

echo "-- xscreensaver: build"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target tilbex >/dev/null

shots=$root/build/native/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
chmod 755 "$work"
user=tbx-xss-$$
home=$work/home

from_package=${TILBEX_FROM_PACKAGE:-0}
tool=/usr/local/bin/tilbex
user_path=/usr/local/bin:/usr/bin:/bin
# The package's hack first, wherever XScreenSaver looks for it.
[ "$from_package" = 1 ] && tool=/usr/bin/tilbex user_path=/usr/libexec/xscreensaver:/usr/bin:/bin
# What the README installs, to put back as it was afterwards.
readme_installs=$(sed -n 's/^    sudo \(install .*\)$/\1/p' README.md)
[ "$from_package" = 1 ] && readme_installs=
installed=()
for target in $([ -z "$readme_installs" ] || awk '{ print $NF }' <<<"$readme_installs"); do
  installed+=("$target")
  if [ -e "$target" ]; then cp -p "$target" "$work/saved-$(basename "$target")"; fi
done

displayfile=$work/display
Xvfb -displayfd 3 -screen 0 1280x720x24 -screen 1 1280x720x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
daemon=
settings=
hosts=()
cleanup() {
  if [ -n "$daemon" ] && kill -0 "$daemon" 2>/dev/null; then
    as_user xscreensaver-command -exit >/dev/null 2>&1 || true
    for _ in $(seq 30); do kill -0 "$daemon" 2>/dev/null || break; sleep 0.1; done
    kill "$daemon" 2>/dev/null || true
  fi
  stop_quietly "$settings" "${hosts[@]}" "$xvfb"
  wait 2>/dev/null || true
  for target in "${installed[@]}"; do
    if [ -e "$work/saved-$(basename "$target")" ]; then cp -p "$work/saved-$(basename "$target")" "$target"
    else rm -f "$target"; fi
  done
  id "$user" >/dev/null 2>&1 && userdel "$user" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
display=:$(cat "$displayfile")
export DISPLAY=$display
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW

useradd --home-dir "$home" --create-home --shell /bin/sh --user-group "$user"
# The user's own session: its home, the display, and nothing of ours. Each
# program is exec'd, so that a background one's $! is the program itself.
user_session=(setpriv --reuid="$user" --regid="$user" --init-groups
              env -i HOME="$home" USER="$user" DISPLAY="$display" PATH="$user_path" LANG=C.UTF-8)
as_user() { "${user_session[@]}" "$@"; }

check_says_seconds=1
mean() {  # mean IMAGE X Y W H: the mean brightness of a region, 0 to 1
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
differing() {  # differing A B: how many pixels of two pictures of one size differ
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
wait_until() {  # wait_until SECONDS COMMAND...: true once the command is
  local i
  for i in $(seq $(($1 * 10))); do "${@:2}" && return 0; sleep 0.1; done
  "${@:2}"
}
hacks() { pgrep -u "$user" -x tilbex || true; }
no_gfx() { ! pgrep -u "$user" -f '^xscreensaver-gfx' >/dev/null; }
# Unblanks, and waits until the hacks have gone, and the daemon's drawing
# process with them (it stays a while after the last fade).
deactivate() {
  as_user xscreensaver-command -deactivate >/dev/null 2>&1 || true
  wait_until 5 hack_count 0 || return 1
  wait_until 2 no_gfx || true
}
hack_count() { [ "$(hacks | wc -l)" -eq "$1" ]; }
log_has() { grep -q -- "$1" "$work/daemon.log"; }
# A painting is on a screen: its middle is not black, and it moves.
painted() {  # painted SCREEN NAME
  local a=$work/$2-a.png b=$shots/xscreensaver-$2.png
  import -display "$display.$1" -window root "$a"
  sleep 0.6
  import -display "$display.$1" -window root "$b"
  local m n
  m=$(mean "$b" 0 0 1280 720)
  n=$(differing "$work/$2-a.png" "$b")
  above "$m" 0.05 && [ "$n" -gt 2000 ] || { say "screen $1: mean $m, $n pixels changed in 0.6 s"; return 1; }
}

# --- the README's steps ----------------------------------------------------

readme_install() {
  while read -r line; do
    [ -n "$line" ] || continue
    eval "$line" || { say "failed: $line"; return 1; }
  done <<<"$readme_installs"
  [ -x /usr/local/bin/tilbex ] && [ -f /usr/share/xscreensaver/config/tilbex.xml ] &&
    [ -f /usr/local/share/man/man6/tilbex.6 ] || { say "the README installs: $readme_installs"; return 1; }
  # The documentation button of the settings tool runs 'man tilbex'.
  as_user man -w tilbex | grep -q 'man6/tilbex\.6$' || { say "man -w tilbex: $(as_user man -w tilbex 2>&1)"; return 1; }
}

package_installed() {
  [ -x /usr/bin/tilbex ] && [ -L /usr/libexec/xscreensaver/tilbex ] &&
    [ -f /usr/share/xscreensaver/config/tilbex.xml ] || { say "the package's hack is not in place"; return 1; }
  as_user man -w tilbex | grep -q 'man6/tilbex\.6' || { say "man -w tilbex: $(as_user man -w tilbex 2>&1)"; return 1; }
}

start_daemon() {
  "${user_session[@]}" xscreensaver -no-splash -verbose >"$work/daemon.log" 2>&1 &
  daemon=$!
  wait_until 10 log_has 'running in process' || { say "no daemon"; tail "$work/daemon.log"; return 1; }
}

settings_writes_the_file() {
  [ ! -e "$home/.xscreensaver" ] || { say "the user has a ~/.xscreensaver already"; return 1; }
  "${user_session[@]}" xscreensaver-settings >"$work/settings.log" 2>&1 &
  settings=$!
  # "Blank After": one step up writes the file.
  wait_until 15 xdotool search --name '^XScreenSaver' >/dev/null || { say "no settings window"; return 1; }
  # A click that comes while the window is still being laid out is lost: again, until the file is there.
  local try
  for try in 1 2 3 4 5; do
    sleep 0.5
    xdotool mousemove 269 504 click 1
    wait_until 1 test -s "$home/.xscreensaver" && break
  done
  test -s "$home/.xscreensaver" || { say "no ~/.xscreensaver"; import -window root "$shots/xscreensaver-settings-first.png"; return 1; }
  kill "$settings"; wait "$settings" 2>/dev/null || true
  settings=
  grep -q '^programs:' "$home/.xscreensaver"
}

add_programs_line() {
  local line
  line=$(grep -F '"Museum of Tilbex"  tilbex' README.md | head -1)
  [ -n "$line" ] || { say "no programs line in the README"; return 1; }
  # The line at the top of the list, one more for this test that prints the
  # layout (the hack's output goes to the daemon's log), and the museum as
  # the one screen saver, as a user chooses it in the settings tool.
  local file=$home/.xscreensaver
  ADD=$line awk '{ print } /^programs:/ { print ENVIRON["ADD"]; print "  \"Museum of Tilbex (layout)\"  tilbex --root --print-layout \\n\\" }' \
    "$file" >"$work/xss" && cat "$work/xss" >"$file"
  # Fading in and out in a second, not three.
  sed -i 's/^mode:.*/mode:\t\tone/; s/^selected:.*/selected:\t0/; s/^fadeSeconds:.*/fadeSeconds:\t0:00:01/' "$file"
  as_user xscreensaver-command -restart >/dev/null 2>&1
  wait_until 10 log_has 'running in process' || return 1
  sleep 1
}

# --- the daemon runs the museum ------------------------------------------------

activate_and_deactivate() {
  as_user xscreensaver-command -activate >/dev/null || return 1
  wait_until 10 hack_count 2 || { say "no hack on each screen: $(hacks | tr '\n' ' ')"; tail "$work/daemon.log"; return 1; }
  local pid
  for pid in $(hacks); do
    [ "$(tr '\0' ' ' </proc/"$pid"/cmdline)" = "tilbex --root " ] || { say "pid $pid: $(tr '\0' ' ' </proc/"$pid"/cmdline)"; return 1; }
  done
  # Each hack paints once its painting has compiled: a while on a busy machine.
  local try
  for try in $(seq 15); do
    { painted 0 screen0 && painted 1 screen1; } >/dev/null && break
    sleep 1
  done
  painted 0 screen0 && painted 1 screen1 || return 1
  local started
  started=$(hacks | tr '\n' ' ')
  deactivate || { say "the hacks did not end"; return 1; }
  # The daemon logs how its children ended: by the signal it sent.
  for pid in $started; do
    wait_until 3 log_has "child pid $pid (tilbex) exited normally with SIGTERM" ||
      { say "pid $pid: $(grep "pid $pid" "$work/daemon.log" | tail -1)"; return 1; }
  done
}

select_shows_a_painting_on_each_screen() {
  as_user xscreensaver-command -select 2 >/dev/null || return 1
  wait_until 10 eval 'pgrep -u "$user" -a -x tilbex | grep -q "tilbex --root --print-layout"' ||
    { say "-select 2 runs: $(pgrep -u "$user" -a -x tilbex | tr '\n' ';')"; deactivate; return 1; }
  wait_until 10 hack_count 2 || return 1
  wait_until 20 eval '[ "$(grep -c "^layout.*painting=[0-9]" "$work/daemon.log")" -ge 2 ]' ||
    { say "no paintings started"; grep -A3 '^programs:' "$home/.xscreensaver"; grep 'forked\|layout' "$work/daemon.log"; return 1; }
  local lines ids paintings
  lines=$(grep '^layout.*painting=[0-9]' "$work/daemon.log")
  say "$(sed 's/.*\( id=[^ ]*\).*\( painting=[^ ]*\).*\( title=.*\)/\1\2\3/' <<<"$lines" | tr '\n' ';')"
  ids=$(grep -o ' id=[^ ]*' <<<"$lines" | sort -u | wc -l)
  paintings=$(grep -o ' painting=[^ ]*' <<<"$lines" | sort -u | wc -l)
  deactivate || return 1
  [ "$ids" = 2 ] && [ "$paintings" = 2 ] || { say "$ids windows, $paintings paintings"; return 1; }
}

# --- the settings tool's preview ---------------------------------------------------

fixture=$root/tests/fixtures/xscreensaver/preview-command.txt
fixture_field() { sed -n "s/^$1: //p" "$fixture"; }

# The recorded command line, run in a window of the recorded pane's size.
recorded_preview_command() {
  local size log=$work/xev.log
  size=$(fixture_field pane)
  xev -geometry "$size+400+100" >"$log" 2>&1 &
  hosts+=($!)
  wait_until 5 grep -q 'Outer window is' "$log" || return 1
  local id
  id=$(sed -n 's/^Outer window is \(0x[0-9a-f]*\).*/\1/p' "$log" | head -1)
  local -a argv
  read -r -a argv <<<"$(fixture_field argv | sed "s/WINDOW/$id/g")"
  local envline
  envline=$(fixture_field env | sed "s/WINDOW/$id/g")
  env TILBEX_HOME="$work/tilbex" "$envline" "$tool" "${argv[@]:1}" --print-layout >"$work/recorded.out" 2>&1 &
  local pid=$!
  wait_until 20 grep -q 'painting=[0-9]' "$work/recorded.out" || { kill "$pid"; cat "$work/recorded.out"; return 1; }
  sleep 1
  import -window root "$shots/xscreensaver-recorded-preview.png"
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  kill "${hosts[-1]}" 2>/dev/null || true
  local line
  line=$(grep '^layout.*painting=[0-9]' "$work/recorded.out" | tail -1)
  say "$line"
  # In the pane, the painting fills it whatever the presentation asked for.
  grep -q "window=$size .*id=$id presentation=full-screen .*canvas=0,0,${size/x/,}" <<<"$line" || return 1
  [ "$status" = 143 ] || { say "status $status after SIGTERM"; return 1; }
}

preview_pane() {
  deactivate
  "${user_session[@]}" xscreensaver-settings >"$work/settings.log" 2>&1 &
  settings=$!
  wait_until 15 hack_count 1 ||
    { say "the settings tool started no preview"; import -window root "$shots/xscreensaver-settings.png"; return 1; }
  local pid
  pid=$(hacks | head -1)
  local argv id
  argv=$(tr '\0' ' ' </proc/"$pid"/cmdline)
  id=$(sed -n 's/.*--window-id \(0x[0-9A-Fa-f]*\).*/\1/p' <<<"$argv")
  say "the settings tool runs: $argv"
  # The saved command with the pane's window added, as recorded.
  [ -n "$id" ] && [ "$argv" = "tilbex --root --window-id $id " ] || return 1
  tr '\0' '\n' </proc/"$pid"/environ | grep -qx "XSCREENSAVER_WINDOW=$id" || return 1
  local geometry x y w h
  geometry=$(xwininfo -id "$id")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry"); y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
  w=$(sed -n 's/.*Width: *//p' <<<"$geometry"); h=$(sed -n 's/.*Height: *//p' <<<"$geometry")
  say "the pane: ${w}x$h at $x,$y"
  # Painted to its four corners: no wall, no frame, no black edge (once the
  # painting has come up, however long the busy machine takes).
  corners_painted() {
    import -window root "$shots/xscreensaver-settings.png"
    local cx cy
    for cx in 0 $((w - 30)); do
      for cy in 0 $((h - 30)); do
        above "$(mean "$shots/xscreensaver-settings.png" $((x + cx)) $((y + cy)) 30 30)" 0.03 ||
          { black_corner="$cx,$cy"; return 1; }
      done
    done
  }
  local black_corner=
  wait_until 20 corners_painted || { say "black at the pane's corner $black_corner"; return 1; }
  kill "$settings"; wait "$settings" 2>/dev/null || true
  settings=
  wait_until 5 hack_count 0 || { say "the preview outlived the settings tool: $(ps -u "$user" -o pid,args | tr '\n' ';')"; return 1; }
}

# --- signals ----------------------------------------------------------------------

# A painting of many attractors: a second or more of compiling on the screen.
heavy=$work/heavy.tbs
{
  printf 'catalog# 130\ntitle Heavy\npaint 1\n'
  for _ in $(seq 200); do
    printf 'attractor 3\nenergy 1 1 1\nfrequency 1 1 1\nphase 0 0 0\nquality 1 1 1\ndivergence harmonic\n'
    printf 'angle 0\nfocus 0 0\noffset 0 0\nperiod 10 10\nsub-period 20 20\ndistortion 1 1\nsaturation 1\n'
  done
  echo end
} >"$heavy"

signal_while_compiling() {  # signal_while_compiling SIGNAL STATUS
  local out=$work/heavy-$1.out
  TILBEX_HOME=$work/tilbex "$tool" -root --fullscreen "$heavy" --print-layout >"$out" 2>&1 &
  local pid=$!
  # The first layout is drawn as the first tick starts the compilation.
  wait_until 10 grep -q '^layout tick=1 ' "$out" || { kill "$pid"; cat "$out"; return 1; }
  kill -"$1" "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" = "$2" ] || { say "status $status after SIG$1"; cat "$out"; return 1; }
  # Ended before the compilation did: the painting never started.
  ! grep -q 'painting=130' "$out" || { say "the painting was compiled to the end first"; return 1; }
}

# The settings page's part of the screen, once it stands at 100,50, and the
# page's answers to clicks: a menu that opens or closes, a box that is
# ticked. Each click waits for the page to change and to settle, however
# long a busy machine takes to draw it.
page_at() { xwininfo -id "$page" | grep -q "Absolute upper-left X: *$1\$" && xwininfo -id "$page" | grep -q "Absolute upper-left Y: *$2\$"; }
page_look() { import -window root -crop 420x560+100+50 +repage "$1"; }
page_settled() {
  page_look "$work/look-a.png"
  sleep 0.3
  page_look "$work/look-b.png"
  [ "$(differing "$work/look-a.png" "$work/look-b.png")" = 0 ]
}
page_differs_from() { page_look "$work/look-now.png"; [ "$(differing "$1" "$work/look-now.png")" != 0 ]; }
click_on_page() {  # click_on_page X Y: the pointer there first (its hover drawn), then the click
  xdotool mousemove "$1" "$2"
  wait_until 10 page_settled || true
  page_look "$work/look-before.png"
  xdotool click 1
  wait_until 15 page_differs_from "$work/look-before.png" || return 1
  wait_until 10 page_settled || true
}

settings_page() {
  # The museum's page of the settings tool (from tilbex.xml): the whole
  # collection, on the whole screen, with the frame rate, then Save.
  deactivate
  "${user_session[@]}" xscreensaver-settings >"$work/settings.log" 2>&1 &
  settings=$!
  wait_until 15 hack_count 1 || { say "no preview"; return 1; }
  local page=
  page_found() {
    local w
    for w in $(xdotool search --onlyvisible --name 'Museum of Tilbex Settings' 2>/dev/null); do
      [ "$(xwininfo -id "$w" | sed -n 's/.*Width: *//p')" -lt 1000 ] && page=$w && return 0
    done
    return 1
  }
  local try
  # A click the tool missed while it was still starting is made again, once
  # the page has had time to open on a busy machine.
  for try in 1 2 3; do
    xdotool mousemove 983 540 click 1  # Settings...
    wait_until 10 page_found && break
  done
  page_found || { say "no settings page"; import -window root "$shots/xscreensaver-settings-page.png"; return 1; }
  # Without a window manager the page opens beside the screen.
  xdotool windowmove "$page" 100 50
  wait_until 10 page_at 100 50 || { say "the page did not move: $(xwininfo -id "$page" | grep Absolute | tr '\n' ' ')"; return 1; }
  local click
  for click in "138 189" "300 153" "204 214" "270 111" "228 143"; do  # the frame rate; the whole screen; the whole collection
    # shellcheck disable=SC2086
    click_on_page $click || { say "the page did not answer a click at $click"; import -window root "$shots/xscreensaver-settings-page.png"; return 1; }
  done
  import -window root "$shots/xscreensaver-settings-page.png"
  xdotool mousemove 447 573 click 1  # Save
  local saved='tilbex --root --template 0 --fullscreen --fps'
  # The programs: entry, its continued lines joined.
  entry() { sed -n '/^programs:/,/\\n\\$/p' "$home/.xscreensaver" | sed -n '2,$p' | tr -d '\\\t\n' | tr -s ' '; }
  # The tool writes the file and starts the preview again in its own time,
  # seconds later on a busy machine.
  wait_until 20 eval 'entry | grep -qF -- "$saved"' || { say "saved: $(entry)"; return 1; }
  # The preview runs the new command with the pane's window.
  preview_runs() { pgrep -u "$user" -a -x tilbex | grep -q -- "$saved --window-id 0x"; }
  wait_until 20 preview_runs || { say "the preview runs: $(pgrep -u "$user" -a -x tilbex)"; return 1; }
  sleep 2
  import -window root "$shots/xscreensaver-settings-saved.png"
  kill "$settings"; wait "$settings" 2>/dev/null || true
  settings=
  wait_until 5 hack_count 0
}

two_shows_at_once() {
  # Two hacks started in the same instant walk on from each other's painting.
  local home=$work/walk a=$work/walk-a.out b=$work/walk-b.out
  TILBEX_HOME=$home "$tool" -window --template 0 --size 320x240 --ticks 60 --print-layout >"$a" 2>&1 &
  local pa=$!
  TILBEX_HOME=$home "$tool" -window --template 0 --size 320x240 --ticks 60 --print-layout >"$b" 2>&1 &
  local pb=$!
  wait "$pa" && wait "$pb" || { cat "$a" "$b"; return 1; }
  local first second
  first=$(grep -o 'painting=[0-9][0-9]*' "$a" | head -1); second=$(grep -o 'painting=[0-9][0-9]*' "$b" | head -1)
  say "$first and $second"
  [ -n "$first" ] && [ -n "$second" ] && [ "$first" != "$second" ]
}

echo "-- xscreensaver: Debian's XScreenSaver on two screens ($display), as user $user"
if [ "$from_package" = 1 ]; then
  check "the package put the hack, its settings page and its manual page in place" package_installed
else
  check "README: the install lines install the hack, its settings page and its manual page" readme_install
fi
check "the daemon starts as a normal user" start_daemon
check "README: changing one setting in xscreensaver-settings writes ~/.xscreensaver" settings_writes_the_file
check "README: the programs: line and xscreensaver-command -restart" add_programs_line
check "-select: each screen shows a painting of its own" select_shows_a_painting_on_each_screen
check "-activate: the museum paints on both screens; -deactivate ends it by SIGTERM" activate_and_deactivate
check "the recorded preview command line fills a pane of the recorded size and ends by SIGTERM" recorded_preview_command
check "SIGTERM while a painting compiles ends the hack at once, by the signal" signal_while_compiling TERM 143
check "SIGINT while a painting compiles ends the hack at once, by the signal" signal_while_compiling INT 130
check "two hacks started at once show two paintings of the walk" two_shows_at_once
check "xscreensaver-settings: its preview runs the saved command with --window-id, painted to the corners" preview_pane
check "xscreensaver-settings: the museum's settings page saves its command line and previews it" settings_page

if [ "$failures" -ne 0 ]; then
  echo "xscreensaver: $failures checks failed (screenshots in $shots)"
  exit 1
fi
echo "xscreensaver: all checks passed (screenshots in $shots)"
