#!/usr/bin/env bash
# The tool and the viewer on an unlucky machine, used as a person would: a
# full disk (a 64 KiB file system) under films and pictures written over good
# ones, a read-only home, a settings file of 40,000 values, 300 shows killed
# while they write their settings, and the heaviest painting a user can write
# with a key pressed while it compiles. Mounting needs root: without it those
# checks are skipped with a note.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source "$root/tools/test.d/lib.sh"

bash tools/install-deps.sh native display

echo "-- unlucky machine: build"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target tilbex >/dev/null

tool=$root/build/native/tools/tilbex
work=$(mktemp -d)
mounts=()
pids=()
xvfb=
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  stop_quietly "$xvfb"
  wait 2>/dev/null || true
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export TILBEX_HOME=$work/home
unset WAYLAND_DISPLAY XSCREENSAVER_WINDOW

ms_now() { date +%s%N | cut -c1-13; }

# A small file system of our own; false (with a note) where mounting is not allowed.
mount_small() {  # mount_small FOLDER OPTIONS
  mkdir -p "$1"
  if mount -t tmpfs -o "$2" tmpfs "$1" 2>/dev/null; then mounts+=("$1"); return 0; fi
  return 1
}
can_mount=1
mount_small "$work/full" size=64k || can_mount=0
[ "$can_mount" = 1 ] || echo "   note: tmpfs cannot be mounted here (not root?): the full-disk and read-only checks are skipped"

# --- a full disk under films and pictures -------------------------------------------------

# Over a good file on the full disk: the run fails with the reason, the old
# file is as it was, and nothing is left beside it.
fails_keeping() {  # fails_keeping FILE WHY-PATTERN COMMAND...
  local file=$1 why=$2; shift 2
  local before status=0
  before=$(sha1sum <"$file")
  "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || { say "$*: exit 0 on a full disk: $(cat "$work/out")"; return 1; }
  grep -q -- "$why" "$work/err" || { say "$*: no reason given: $(cat "$work/err")"; return 1; }
  [ "$(sha1sum <"$file")" = "$before" ] || { say "$file was changed"; return 1; }
  # The tool's temporary files: the file's name, a dot and six letters or digits.
  if ls "$work/full" | grep -qE '\.[a-z0-9]+\.[A-Za-z0-9]{6}$'; then say "left behind: $(ls "$work/full" | tr '\n' ' ')"; return 1; fi
  say "$(head -1 "$work/err")"
}

films_on_a_full_disk() {
  local e result=0
  for e in mp4 mkv webm; do
    "$tool" render 41 --out "$work/good.$e" --size 32x24 --frame 10 --seed 1 >/dev/null
    cp "$work/good.$e" "$work/full/keep.$e"
  done
  for e in mkv webm mp4; do
    fails_keeping "$work/full/keep.$e" "$work/full/keep.$e: " \
      "$tool" render 41 --out "$work/full/keep.$e" --size 320x240 --frame 250 --seed 1 || result=1
  done
  return $result
}

pictures_on_a_full_disk() {
  local result=0
  "$tool" render 41 --out "$work/full/keep.ppm" --size 32x24 --seed 1 >/dev/null
  "$tool" render 41 --out "$work/full/keep.png" --size 32x24 --seed 1 >/dev/null
  "$tool" render 41 --out "$work/full/f2.ppm" --size 32x24 --frame 2 --seed 1 >/dev/null
  fails_keeping "$work/full/keep.ppm" "No space left on device" \
    "$tool" render 41 --out "$work/full/keep.ppm" --size 640x480 --seed 1 || result=1
  fails_keeping "$work/full/keep.png" "No space left on device" \
    "$tool" render 41 --out "$work/full/keep.png" --size 1500x1500 --frame 100 --seed 1 || result=1
  fails_keeping "$work/full/f2.ppm" "No space left on device" \
    "$tool" render 41 --out "$work/full/f%d.ppm" --size 200x200 --frame 2 --every 2 --seed 1 || result=1
  fails_keeping "$work/full/keep.ppm" "No space left on device" \
    "$tool" sheet --out "$work/full/keep.ppm" --size 100x100 --frame 1 --seed 1 || result=1
  # Fewer frames than --every asks for: said, and a failure.
  local status=0
  "$tool" render 41 --out "$work/g%d.ppm" --size 8x8 --frame 3 --every 5 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] && grep -q "no picture written" "$work/err" || { say "--every 5 of 3 frames: $status"; result=1; }
  return $result
}

if [ "$can_mount" = 1 ]; then
  if command -v ffmpeg >/dev/null; then
    check "full disk: a film that cannot be finished keeps the old one" films_on_a_full_disk
  else
    echo "[ SKIPPED ] full disk under films: no ffmpeg"
  fi
  check "full disk: a picture that cannot be written keeps the old one" pictures_on_a_full_disk
else
  echo "[ SKIPPED ] full disk under films and pictures"
fi

# --- settings that cannot be kept ---------------------------------------------------------

said_once() {  # said_once HOME PATTERN: a walk with settings in HOME says PATTERN once and runs
  local status=0
  TILBEX_HOME=$1 "$tool" show --headless --store-walk --ticks 20000 --template 0 --size 32x24 >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] || { say "exit $status"; cat "$work/err"; return 1; }
  [ "$(grep -c 'start' "$work/out")" -ge 2 ] || { say "the walk did not go on"; return 1; }
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q -- "$2" "$work/err" || { say "said: $(cat "$work/err")"; return 1; }
  say "$(cat "$work/err")"
}

read_only_home() {
  local result=0
  # A home that is read-only from the start, and one that held settings before.
  said_once "$work/ro/tilbex" "cannot be made: Read-only file system" || result=1
  umount "$work/ro"
  mount -t tmpfs -o size=64k tmpfs "$work/ro"
  TILBEX_HOME=$work/ro/tilbex "$tool" show --headless --store-walk --ticks 3000 --template 0 --size 32x24 >/dev/null
  mount -o remount,ro "$work/ro"
  local before
  before=$(cat "$work/ro/tilbex/Tilbex1.settings")
  said_once "$work/ro/tilbex" "cannot be changed: Read-only file system" || result=1
  [ "$(cat "$work/ro/tilbex/Tilbex1.settings")" = "$before" ] || result=1
  return $result
}

settings_path_is_a_folder() {
  mkdir -p "$work/folder/Tilbex1.settings"
  said_once "$work/folder" "Tilbex1.settings is a folder"
}

settings_file_over_the_limit() {
  mkdir -p "$work/big"
  head -c 1048577 /dev/zero | tr '\0' '#' >"$work/big/Tilbex1.settings"
  said_once "$work/big" "is larger than 1 MiB"
}

if [ "$can_mount" = 1 ] && mount_small "$work/ro" size=64k,ro; then
  check "a read-only home: the walk goes on, and tilbex says once why nothing is kept" read_only_home
else
  echo "[ SKIPPED ] a read-only home: tmpfs cannot be mounted here"
fi
check "a settings path that is a folder is said once" settings_path_is_a_folder
check "a settings file over the limit is said once" settings_file_over_the_limit

# --- a settings file of 40,000 values ------------------------------------------------------

many_values() {
  mkdir -p "$work/many"
  local file=$work/many/Tilbex1.settings
  awk 'BEGIN { for (i = 0; i < 40000; ++i) printf "\"V%05d\"=dword:0\n", i }' >"$file"
  local size start middle end
  size=$(stat -c %s "$file")
  start=$(ms_now)
  TILBEX_HOME=$work/empty "$tool" show --headless --store-walk --ticks 20000 --template 0 --size 32x24 >/dev/null
  middle=$(ms_now)
  TILBEX_HOME=$work/many "$tool" show --headless --store-walk --ticks 20000 --template 0 --size 32x24 >"$work/out" 2>"$work/err"
  end=$(ms_now)
  say "a walk of 20000 ticks: $((middle - start)) ms with no settings, $((end - middle)) ms with 40,000 values ($size bytes)"
  [ ! -s "$work/err" ] || { say "$(cat "$work/err")"; return 1; }
  grep -q '"LastWalked"=dword:' "$file" || { say "LastWalked was not stored"; return 1; }
  # Every value is still there in its own form; the file grew by the change only.
  [ "$(grep -c '^"V[0-9]*"=dword:0$' "$file")" = 40000 ] || { say "values were lost or rewritten"; return 1; }
  say "the file after the walk: $(stat -c %s "$file") bytes"
  # Added: the walk's place and the product record.
  [ "$(stat -c %s "$file")" -lt $((size + 3000)) ]
}
check "a settings file of 40,000 values: read at once, and rewritten within its size" many_values

# --- 300 shows killed while they write ----------------------------------------------------

killed_writers() {
  local home=$work/killed file=$work/killed/Tilbex1.settings i pid
  TILBEX_HOME=$home "$tool" show --headless --store-walk --ticks 100 --template 0 --size 8x8 >/dev/null
  for i in $(seq 300); do
    TILBEX_HOME=$home "$tool" show --headless --store-walk --ticks 100000000 --template 0 --size 8x8 >/dev/null &
    pid=$!
    sleep "0.0$((RANDOM % 4 + 1))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # The file is whole after every kill: its record and the walk's place.
    if ! grep -q '^@=hex:' "$file" || ! grep -q '^"LastWalked"=dword:[0-9a-f]\{8\}$' "$file"; then
      say "after kill $i the settings file is not whole:"; cat "$file"; return 1
    fi
  done
  local left
  left=$(find "$home" -name 'Tilbex1.settings.??????' | wc -l)
  say "300 shows killed while writing; temporary files left: $left"
  # Those of a minute ago and more are a dead writer's: the next writer removes them.
  find "$home" -name 'Tilbex1.settings.??????' -exec touch -d '2 minutes ago' {} +
  touch "$home/notes.txt"
  touch -d '2 minutes ago' "$home/notes.txt"
  TILBEX_HOME=$home "$tool" show --headless --store-walk --ticks 20000 --template 0 --size 8x8 >/dev/null
  left=$(find "$home" -name 'Tilbex1.settings.??????' | wc -l)
  [ "$left" = 0 ] || { say "$left temporary files stayed"; return 1; }
  [ -f "$home/notes.txt" ] || { say "a file not ours was removed"; return 1; }
}
check "300 shows killed while writing leave a whole settings file, and their leftovers go" killed_writers

# --- the heaviest painting and a key ------------------------------------------------------

source "$root/tools/virtual-display.sh"
start_virtual_display "$work/display" -screen 0 1280x720x24
python3 "$root/tools/heaviest_script.py" "$work/heaviest.tbs" 100

key_to_end() {  # key_to_end SOURCE WAIT-FOR [pin [INPUT...]]: prints the ms from a key (or INPUT) to the end of the show
  local run=("$tool")
  # Pinned to one core, the heaviest painting compiles for seconds.
  [ "${3:-}" = pin ] && command -v taskset >/dev/null && run=(taskset -c 0 "$tool")
  local input=("${@:4}")
  [ ${#input[@]} -gt 0 ] || input=(key x)
  xdotool mousemove 640 360
  "${run[@]}" show "$1" --saver --fullscreen --print-layout >"$work/show.out" 2>&1 &
  local pid=$! i
  pids+=("$pid")
  for i in $(seq 200); do grep -q -- "$2" "$work/show.out" && break; sleep 0.1; done
  grep -q -- "$2" "$work/show.out" || { echo "no '$2' from the show" >&2; return 1; }
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || { echo "the show ended by itself" >&2; return 1; }
  if [ "$2" = Loading ] && grep -q 'painting=[0-9]\|No picture' "$work/show.out"; then
    echo "note: the compilation had ended before the key" >&2
  fi
  local t0 t1
  t0=$(ms_now)
  xdotool "${input[@]}"
  for i in $(seq 1000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  t1=$(ms_now)
  kill -0 "$pid" 2>/dev/null && { echo "the show did not end" >&2; return 1; }
  echo $((t1 - t0))
}

heaviest_painting_and_a_key() {
  local light heavy moved
  light=$(key_to_end 41 'painting=41') || return 1
  heavy=$(key_to_end "$work/heaviest.tbs" Loading pin) || return 1
  moved=$(key_to_end "$work/heaviest.tbs" Loading pin mousemove_relative 40 40) || return 1
  say "to the end: $heavy ms from a key and $moved ms from a mouse movement while the heaviest painting compiles," \
    "$light ms from a key for a light painting"
  [ "$heavy" -le $((light + 1000)) ] && [ "$moved" -le $((light + 1000)) ] || { say "more than a second longer"; return 1; }
}
check "the heaviest painting: a key or a mouse movement during its compilation ends the show within a second" heaviest_painting_and_a_key

echo "unlucky machine: $failures failed"
[ "$failures" -eq 0 ]
