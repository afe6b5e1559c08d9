#!/usr/bin/env python3
"""The per-frame kernels natively (on one core) and in the web page's
WebAssembly module in headless Chromium, side by side in one run, with the
ratio of each; then the show at 1280 x 720 in the page: milliseconds per tick
and the frames a second it holds. Reports; checks nothing.
Usage: tools/web/kernel-times.py [WxH]   (after building the native and web presets)"""
import os
import shutil
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from browser import chromium, serve, wait_for  # noqa: E402

size = sys.argv[1] if len(sys.argv) > 1 else "1280x720"
width, height = map(int, size.split("x"))
native = [os.path.join(root, "build", "native", "tilbex_kernel_times"), size, "300"]
if shutil.which("taskset"):
    native = ["taskset", "-c", "0"] + native


def parse(text):
    return dict((name, float(value)) for name, value in (line.split() for line in text.strip().splitlines()))


with serve(os.path.join(root, "build", "web", "site")) as url, chromium() as driver:
    driver.get(url + "index.html")
    wait_for(lambda: driver.execute_script("return document.body.dataset.ready === '1'"))
    driver.execute_script("tilbex.show.stop()")
    # Alternated, twice each, the better of two: the machine is shared.
    runs = {"native": [], "wasm": []}
    for _ in range(2):
        runs["native"].append(parse(subprocess.run(native, check=True, capture_output=True, text=True).stdout))
        runs["wasm"].append(parse(driver.execute_script(
            "return tilbex.api.kernel_times(arguments[0], arguments[1], 300)", width, height)))
    best = {k: {name: min(r[name] for r in v) for name in v[0]} for k, v in runs.items()}
    print("kernel       native ns/px   wasm ns/px   wasm/native   (%s, native on one core)" % size)
    for name in best["native"]:
        n, w = best["native"][name], best["wasm"][name]
        print("%-12s %10.3f   %10.3f   %8.2fx" % (name, n, w, w / n))

    # The show at 1280 x 720 in the full-screen presentation.
    driver.execute_script("tilbex.api.setting_write('FullScreen', 1)")
    tick = driver.execute_script("""
        const a = tilbex.api; a.show_start(1280, 720);
        for (let i = 0; i < 20; ++i) a.show_tick();
        const t0 = performance.now(); for (let i = 0; i < 200; ++i) a.show_tick();
        return (performance.now() - t0) / 200;""")
    # The page's own show, painted in its worker, framed and over the whole canvas.
    for full in (0, 1):
        driver.execute_script("tilbex.api.setting_write('FullScreen', arguments[0]);"
                              "const c = tilbex.show.canvas; c.width = 1280; c.height = 720; tilbex.show.start()", full)
        time.sleep(1.0)
        f0 = driver.execute_script("return tilbex.show.frames")
        time.sleep(4.0)
        fps = (driver.execute_script("return tilbex.show.frames") - f0) / 4.0
        print("show 1280x720 %s: %.2f ms a tick (of 20), %.1f frames a second on the page"
              % ("full screen" if full else "framed", tick, fps))
    driver.execute_script("tilbex.api.setting_write('FullScreen', 0)")
