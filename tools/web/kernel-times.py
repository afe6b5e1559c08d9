#!/usr/bin/env python3
"""The per-frame kernels natively (on one core) and in the web page's
WebAssembly module in headless Chromium, side by side in one run, with the
ratio of each; then the show at 1280 x 720 in the page: milliseconds per tick
and the frames a second it holds. Native and WebAssembly take turns, RUNS
times (default 5), so that a change in the machine's load falls on both;
each figure is the median of the runs with its range, and the ratio's range
pairs the runs of one turn. Reports; checks nothing.
Each kernel's frames take turns with a memcpy of the same canvas in both
builds (bench/kernels/FramePair.h); the table also gives the frame as a
multiple of that memcpy in each.
Usage: tools/web/kernel-times.py [WxH] [RUNS] [--cpu K]   (after building the bench and web presets)"""
import os
import shutil
import statistics
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "programs", "web"))
from browser import chromium, serve, wait_for  # noqa: E402

arguments = sys.argv[1:]
cpu = "0"
if "--cpu" in arguments:
    at = arguments.index("--cpu")
    cpu = arguments[at + 1]
    del arguments[at:at + 2]
size = arguments[0] if len(arguments) > 0 else "1280x720"
width, height = map(int, size.split("x"))
turns = int(arguments[1]) if len(arguments) > 1 else 5
if turns < 5:
    sys.exit("kernel-times.py: at least 5 runs: each figure is a median of alternated runs")
# The Release build of the bench preset, else the native preset's.
harness = os.path.join(root, "build", "bench", "tilbex_kernel_times")
if not os.path.exists(harness):
    harness = os.path.join(root, "build", "native", "tilbex_kernel_times")
native = [harness, size, "300"]
if shutil.which("taskset"):
    native = ["taskset", "-c", cpu] + native


def parse(text):
    """{kernel: (ns a pixel, ns a pixel of the memcpy in its turns)}."""
    out = {}
    for line in text.strip().splitlines():
        name, *values = line.split()
        out[name] = (float(values[0]), float(values[1]) if len(values) > 1 else float(values[0]))
    return out


with serve(os.path.join(root, "build", "web", "site")) as url, chromium() as driver:
    driver.get(url + "index.html")
    wait_for(lambda: driver.execute_script("return document.body.dataset.ready === '1'"))
    driver.execute_script("tilbex.show.stop()")
    # Alternated: the machine is shared.
    runs = {"native": [], "wasm": []}
    load_before = open("/proc/loadavg").read().split()[:3]
    for _ in range(turns):
        runs["native"].append(parse(subprocess.run(native, check=True, capture_output=True, text=True).stdout))
        runs["wasm"].append(parse(driver.execute_script(
            "return tilbex.api.kernel_times(arguments[0], arguments[1], 300)", width, height)))
    load_after = open("/proc/loadavg").read().split()[:3]

    def figure(values, digits):
        return "%.*f (%.*f-%.*f)" % (digits, statistics.median(values), digits, min(values), digits, max(values))

    print("%s, native on one core; median (range) of %d alternated runs; load %s before, %s after"
          % (size, turns, " ".join(load_before), " ".join(load_after)))
    print("%-12s %24s %24s %22s %22s %22s" % ("kernel", "native ns/px", "wasm ns/px", "wasm/native",
                                               "native x memcpy", "wasm x memcpy"))
    for name in runs["native"][0]:
        n = [r[name][0] for r in runs["native"]]
        w = [r[name][0] for r in runs["wasm"]]
        ratios = [b / a for a, b in zip(n, w)]
        own = [[r[name][0] / r[name][1] for r in runs[k]] for k in ("native", "wasm")]
        print("%-12s %24s %24s %21sx %21sx %21sx" % (name, figure(n, 3), figure(w, 3), figure(ratios, 2),
                                                    figure(own[0], 2), figure(own[1], 2)))

    # The show at 1280 x 720 in the full-screen presentation.
    driver.execute_script("tilbex.api.setting_write('FullScreen', 1)")
    ticks = [driver.execute_script("""
        const a = tilbex.api; a.show_start(1280, 720);
        for (let i = 0; i < 20; ++i) a.show_tick();
        const t0 = performance.now(); for (let i = 0; i < 200; ++i) a.show_tick();
        return (performance.now() - t0) / 200;""") for _ in range(turns)]
    # The page's own show, painted in its worker, framed and over the whole canvas.
    # Framed and full screen in turns, 2 s each after a second to settle.
    rates = {0: [], 1: []}
    for _ in range(turns):
        for full in (0, 1):
            driver.execute_script("tilbex.api.setting_write('FullScreen', arguments[0]);"
                                  "const c = tilbex.show.canvas; c.width = 1280; c.height = 720; tilbex.show.start()",
                                  full)
            time.sleep(1.0)
            f0 = driver.execute_script("return tilbex.show.frames")
            time.sleep(2.0)
            rates[full].append((driver.execute_script("return tilbex.show.frames") - f0) / 2.0)
    print("show 1280x720: %s ms a tick (of 20); frames a second on the page, framed %s, full screen %s"
          % (figure(ticks, 2), figure(rates[0], 1), figure(rates[1], 1)))
    driver.execute_script("tilbex.api.setting_write('FullScreen', 0)")
