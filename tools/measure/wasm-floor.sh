#!/usr/bin/env bash
# The floor of the WebAssembly attractor, run by hand (not by the test
# command): bench/wasm/LoadStoreFloor.cpp built natively (g++ -O3, as the
# engine is) and as WebAssembly (em++ -O3 -msimd128, as the web module is),
# run in turns on one processor, --runs times (default 5). Prints, for the
# loop of the module's attractor frame's loads and stores ("lanes"), the
# looked-up form ("tables"), a word-by-word copy and memcpy, the median
# (range) milliseconds per 1920 x 1080 pass of each build, with the load
# average, and the ratios of WebAssembly to native.
#
#   tools/measure/wasm-floor.sh [--cpu K] [--runs N] [--size WxH]
set -euo pipefail
cd "$(dirname "$0")/../.."
cpu=0
runs=5
size=1920x1080
while [ $# -gt 0 ]; do
  case "$1" in
    --cpu) cpu=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "wasm-floor.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
out=build/wasm-floor
mkdir -p "$out"
g++ -std=c++17 -O3 -o "$out/floor" bench/wasm/LoadStoreFloor.cpp
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} em++ -std=c++17 -O3 -msimd128 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 \
  -o "$out/floor.js" bench/wasm/LoadStoreFloor.cpp
: > "$out/native.txt"
: > "$out/wasm.txt"
for _ in $(seq "$runs"); do
  taskset -c "$cpu" "$out/floor" "$size" >> "$out/native.txt"
  taskset -c "$cpu" node "$out/floor.js" "$size" >> "$out/wasm.txt"
done
/usr/bin/python3 - "$out" "$size" <<'PY'
import statistics, sys
out, size = sys.argv[1], sys.argv[2]
def read(name):
    figures = {}
    for line in open("%s/%s.txt" % (out, name)):
        key, value = line.split()
        if key != "checksum":
            figures.setdefault(key, []).append(float(value))
    return figures
native, wasm = read("native"), read("wasm")
load = " ".join(open("/proc/loadavg").read().split()[:3])
print("ms per %s pass, median (range) of %d alternated runs  [load %s]" % (size, len(native["copy"]), load))
for key in ("lanes", "tables", "copy", "memcpy"):
    n, w = native[key], wasm[key]
    print("%-6s native %.2f (%.2f-%.2f)  wasm %.2f (%.2f-%.2f)" % (key, statistics.median(n), min(n), max(n),
          statistics.median(w), min(w), max(w)))
m = lambda figures, key: statistics.median(figures[key])
for key in ("lanes", "tables"):
    print("%s: wasm / native %.2fx; wasm / native copy %.2fx; wasm / native memcpy %.2fx" % (
        key, m(wasm, key) / m(native, key), m(wasm, key) / m(native, "copy"), m(wasm, key) / m(native, "memcpy")))
PY
