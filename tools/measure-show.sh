#!/usr/bin/env bash
# Measures the show against XScreenSaver hacks, run by hand (not by the test
# command): in one virtual X display of the given size, `tilbex show` and a
# few of Debian's hacks run one after the other on the root window, as
# XScreenSaver runs them, each for the same time. For each it prints the CPU
# of its process and of the X server while it ran (the server draws for one
# client at a time here, so its CPU is that client's share), both as a
# percentage of one core, and the pictures it put into the window per second.
# The programs take turns, --runs times (default 5), so that a change in the
# machine's load falls on all of them; each figure is the median of the runs
# with its range, and the load average is printed beside the table.
# Then the benchmark's frame, builder and compile tables on one core and on
# all cores (as many repetitions, interleaved), and how the frames split over
# threads compare with one core. Everything measured is the bench preset's
# Release build (build/bench).
#
#   tools/measure-show.sh [--size WxH] [--seconds N] [--runs N] [--painting N] [--delay US] [--no-bench] [HACK...]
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
runs=5
delay=0
hacks=()
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --painting) painting=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    --no-bench) bench=0; shift ;;
    --runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) hacks+=("$1"); shift ;;
  esac
done
[ ${#hacks[@]} -eq 0 ] && hacks=(interference metaballs xflame)
if [ "$runs" -lt 5 ]; then
  echo "measure-show.sh: --runs must be at least 5 (each figure is a median of alternated runs)" >&2
  exit 2
fi
hackdir=/usr/libexec/xscreensaver
warmup=3

cmake --preset bench >/dev/null
# At most 4 jobs: the machines this runs on are shared.
cmake --build --preset bench -j 4 >/dev/null
tool=$root/build/bench/tools/tilbex
out=$root/build/bench/measure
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

measure() {  # measure NAME COMMAND...: one run, its figures appended to $work/NAME.runs
  local name=$1; shift
  local count=$work/$name.count
  rm -f "$count"
  TILBEX_COUNT_FILE=$count LD_PRELOAD=$counter "$@" >"$work/$name.out" 2>&1 &
  local pid=$!
  sleep "$warmup"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "ended early: $(tail -n 2 "$work/$name.out" | tr '\n' ' ')" >"$work/$name.failed"
    return
  fi
  local p0 x0 f0 p1 x1 f1 t0 t1
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb"); f0=$(put_count "$count"); t0=$(date +%s.%N)
  sleep "$seconds"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb"); f1=$(put_count "$count"); t1=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v f=$((f1 - f0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_second" \
    'BEGIN { t = t1 - t0; printf "%.3f %.3f %.3f %.3f %.4f\n", 100 * p / hz / t, 100 * x / hz / t,
             100 * (p + x) / hz / t, f / t, (f > 0 ? 1000 * (p + x) / hz / f : 0) }' >>"$work/$name.runs"
}

# Each column's median and range over the runs of one program.
summary() {  # summary LABEL NAME
  local label=$1 name=$2
  if [ -s "$work/$name.failed" ] && [ ! -s "$work/$name.runs" ]; then
    printf '%-16s %s\n' "$label" "$(cat "$work/$name.failed")"
    return
  fi
  python3 - "$label" "$work/$name.runs" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[2]) if line.strip()]
cells = []
for i, digits in enumerate((1, 1, 1, 1, 2)):
    col = [r[i] for r in rows]
    cells.append("%.*f (%.*f-%.*f)" % (digits, statistics.median(col), digits, min(col), digits, max(col)))
print("%-16s " % sys.argv[1] + " ".join(c.rjust(w) for c, w in zip(cells, (18, 18, 18, 18, 20))))
PY
}

hack_options=(-root)
[ "$delay" != 0 ] && hack_options+=(-delay "$delay")
names=(show sdl) labels=("tilbex show $painting" "  through SDL")
for hack in "${hacks[@]}"; do
  if [ -x "$hackdir/$hack" ]; then names+=("$hack"); labels+=("$hack"); else echo "$hack: not installed"; fi
done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for run in $(seq "$runs"); do
  for name in "${names[@]}"; do
    case $name in
      show) measure show "$tool" show "$painting" --root --fullscreen ;;
      sdl) measure sdl env TILBEX_NO_XSHM=1 "$tool" show "$painting" --root --fullscreen ;;
      *) measure "$name" "$hackdir/$name" "${hack_options[@]}" ;;
    esac
  done
done
echo "$size, $seconds s a run, median (range) of $runs alternated runs; load $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
printf '%-16s %18s %18s %18s %18s %20s\n' "program" "process %" "X server %" "together %" "frames/s" "CPU ms/frame"
for i in "${!names[@]}"; do summary "${labels[$i]}" "${names[$i]}"; done
echo

[ "$bench" -eq 1 ] || exit 0
# The benchmarks without the straightforward forms of the two large Fourier
# matrices, which take tens of seconds each (run tilbex_bench by hand for them).
bench_run() {  # bench_run FILE [THREADS]
  TILBEX_BENCH_THREADS=${2:-} "$root/build/bench/tilbex_bench" --benchmark_repetitions="$runs" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_filter='-Build/Fourier(32x32|100x100)[A-Za-z]*/straight' \
    --benchmark_out="$1" --benchmark_out_format=json >/dev/null 2>&1
}
bench_run "$out/bench-one-core.json" 1
bench_run "$out/bench-all-cores.json"
python3 bench/report.py "$out/bench-one-core.json" "$out/bench-all-cores.json"
