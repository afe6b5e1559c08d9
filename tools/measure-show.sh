#!/usr/bin/env bash
# Measures the show against XScreenSaver hacks, run by hand (not by the test
# command): in one virtual X display of the given size, `tilbex show` and a
# few of Debian's hacks run one after the other on the root window, as
# XScreenSaver runs them, each for the same time. For each it prints the CPU
# of its process and of the X server while it ran (the server draws for one
# client at a time here, so its CPU is that client's share), both as a
# percentage of one core, and the pictures it put into the window per second.
# Then the benchmark's frame, builder and compile tables on one core and on
# all cores, and how the frames split over threads compare with one core.
#
#   tools/measure-show.sh [--size WxH] [--seconds N] [--painting N] [--delay US] [--no-bench] [HACK...]
#
# The hacks default to interference, metaballs and xflame (xscreensaver-data
# and xscreensaver-data-extra); a hack that is not installed is skipped. They
# run at their own frame rates, or with --delay US (microseconds between
# frames); the CPU per frame compares them at any rate. The show
# runs a second time with TILBEX_NO_XSHM=1, through SDL's window surface, for
# comparison.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

size=1920x1080
seconds=20
painting=41
bench=1
delay=0
hacks=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --painting) painting=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    --no-bench) bench=0; shift ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) hacks+=("$1"); shift ;;
  esac
done
[ ${#hacks[@]} -eq 0 ] && hacks=(interference metaballs xflame)
hackdir=/usr/libexec/xscreensaver
warmup=3

cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target tilbex tilbex_bench >/dev/null
tool=$root/build/native/tools/tilbex
out=$root/build/native/measure
mkdir -p "$out"
counter=$out/frame-counter.so
cc -O2 -shared -fPIC -o "$counter" tools/measure/frame-counter.c -ldl

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$root/tools/virtual-display.sh"
start_virtual_display "$work/display" -screen 0 "${size}x24"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {  # cpu_ticks PID: user + system time in clock ticks
  awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}
put_count() {  # put_count FILE: pictures put so far
  awk '{print $1}' "$1" 2>/dev/null || echo 0
}

printf '%-24s %10s %11s %11s %9s %13s\n' "program ($size)" "process %" "X server %" "together %" "frames/s" "CPU ms/frame"
measure() {  # measure NAME COMMAND...
  local name=$1; shift
  local count=$work/$name.count
  TILBEX_COUNT_FILE=$count LD_PRELOAD=$counter "$@" >"$work/$name.out" 2>&1 &
  local pid=$!
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    printf '%-24s %s\n' "$name" "ended early: $(tail -n 2 "$work/$name.out" | tr '\n' ' ')"
    return
  fi
  local p0 x0 f0 p1 x1 f1 t0 t1
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); f0=$(put_count "$count"); t0=$(date +%s.%N)
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); f1=$(put_count "$count"); t1=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v f=$((f1 - f0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_second" \
    'BEGIN { t = t1 - t0; printf "%-24s %10.1f %11.1f %11.1f %9.1f %13.2f\n", n, 100 * p / hz / t, 100 * x / hz / t,
             100 * (p + x) / hz / t, f / t, (f > 0 ? 1000 * (p + x) / hz / f : 0) }'
}

measure "tilbex show $painting" "$tool" show "$painting" --root --fullscreen
measure "  through SDL" env TILBEX_NO_XSHM=1 "$tool" show "$painting" --root --fullscreen
hack_options=(-root)
[ "$delay" != 0 ] && hack_options+=(-delay "$delay")
for hack in "${hacks[@]}"; do
  if [ ! -x "$hackdir/$hack" ]; then
    printf '%-24s %s\n' "$hack" "not installed"
    continue
  fi
  measure "$hack" "$hackdir/$hack" "${hack_options[@]}"
done
echo

[ "$bench" -eq 1 ] || exit 0
# The benchmarks without the straightforward forms of the two large Fourier
# matrices, which take tens of seconds each (run tilbex_bench by hand for them).
bench_run() {  # bench_run FILE [THREADS]
  TILBEX_BENCH_THREADS=${2:-} "$root/build/native/tilbex_bench" --benchmark_repetitions=3 \
    --benchmark_filter='-Build/Fourier(32x32|100x100)[A-Za-z]*/straight' \
    --benchmark_out="$1" --benchmark_out_format=json >/dev/null 2>&1
}
bench_run "$out/bench-one-core.json" 1
bench_run "$out/bench-all-cores.json"
python3 bench/report.py "$out/bench-one-core.json" "$out/bench-all-cores.json"
