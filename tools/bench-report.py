#!/usr/bin/env python3
"""The speed goals in one run, run by hand (not by the test command): builds
the bench preset's Release programs, measures each goal as the median of
--runs alternated runs (at least 5) with its range, on one processor where
the goal speaks of one core, writes the machine's load average before and
after each measurement, and prints one table: goal, threshold, measured
(range), load, met or not.

  tools/bench-report.py [--runs N] [--cpu K] [--no-build] [--dry-run]
                        [--kernels] [--fourier] [--web] [--startup] [--show]

With none of --kernels, --fourier, --web, --startup and --show, every goal
is measured; with some, only those. The goals:
  kernels  the attractor frame at most 1.5x a memcpy of the canvas, the
           fade-out and the flash at most 1.1x, at 1920 x 1080 on one core
           (tilbex_bench, each frame in turns with a memcpy of the same
           canvas, the repetitions interleaved)
  fourier  the 100 x 100 Fourier map at least 20x its straightforward form
           on one core (tilbex_bench's Build/Fourier100x100; the
           straightforward form takes seconds a run)
  web      the WebAssembly attractor within 2.5x native on one core
           (tools/web/kernel-times.py), or the floor of the module's loads
           and stores (tools/measure/wasm-floor.sh); needs the web preset's
           build, Chromium and emscripten
  startup  a cold start per painting within 100 ms of CPU on one core
           (tools/measure-startup.py --cold)
  show     the show's first steady frame within 100 ms per painting:
           `tilbex show` on the root window and in a window of its own
           (Xvfb), and Tilbex.scr /s under 64-bit Wine where a Windows
           build is there (tools/measure-startup.py --show [--root], --scr)
A goal whose programs are missing (no Chromium, no Wine, no Windows build)
is skipped with the reason in its row. --dry-run prints what would run.
"""
import argparse
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "build", "bench")
SIZE = "1920x1080"
GROUPS = ("kernels", "fourier", "web", "startup", "show")


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


class Report:
    def __init__(self, dry):
        self.rows, self.dry = [], dry

    def row(self, goal, threshold, measured, loads, met):
        self.rows.append((goal, threshold, measured, loads, met))

    def skip(self, goal, threshold, reason):
        self.row(goal, threshold, "-", "-", "skipped: " + reason)

    def print(self):
        header = ("goal", "threshold", "measured, median (range)", "load before-after", "met")
        widths = [max(len(str(r[i])) for r in self.rows + [header]) for i in range(len(header))]
        line = "  ".join(h.ljust(w) for h, w in zip(header, widths))
        print(line.rstrip())
        print("-" * len(line.rstrip()))
        for r in self.rows:
            print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())


def run(argv, dry, env=None, **kw):
    """Runs one measurement: (stdout, load before, load after), or None in a dry run."""
    print("+ " + " ".join(argv), file=sys.stderr, flush=True)
    if dry:
        return None
    before = load()
    done = subprocess.run(argv, env=env, stdout=subprocess.PIPE, text=True, **kw)
    after = load()
    if done.returncode != 0:
        raise RuntimeError("%s failed (exit %d)" % (os.path.basename(argv[0]), done.returncode))
    return done.stdout, before, after


def figure(values, digits=2, unit="x"):
    return "%.*f%s (%.*f-%.*f)" % (digits, statistics.median(values), unit, digits, min(values), digits, max(values))


def pinned(cpu):
    return ["taskset", "-c", str(cpu)] if shutil.which("taskset") else []


def bench_json(args, filter_, extra=()):
    """tilbex_bench on one core, the repetitions interleaved: its JSON benchmarks."""
    out = os.path.join(tempfile.mkdtemp(prefix="tilbex-bench-report-"), "bench.json")
    argv = pinned(args.cpu) + [os.path.join(BENCH, "tilbex_bench"), "--benchmark_filter=" + filter_,
                               "--benchmark_repetitions=%d" % args.runs,
                               "--benchmark_enable_random_interleaving=true", "--benchmark_out=" + out,
                               "--benchmark_out_format=json"] + list(extra)
    done = run(argv, args.dry_run, env=dict(os.environ, TILBEX_BENCH_THREADS="1"), stderr=subprocess.DEVNULL)
    if done is None:
        return None, None
    with open(out) as f:
        data = json.load(f)
    runs = [b for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    return runs, "%s-%s" % done[1:]


def repetitions(runs, prefix):
    return [b for b in runs if b["name"].startswith(prefix)]


def kernels(args, report):
    goals = (("Attractor", "attractor frame", 1.5), ("FadeOut", "fade-out frame", 1.1), ("Flash", "flash frame", 1.1))
    filter_ = "^(%s)/1920/1080" % "|".join(name for name, _, _ in goals)
    runs, loads = bench_json(args, filter_)
    for name, goal, limit in goals:
        threshold = "<= %.1fx memcpy" % limit
        label = "%s, %s, 1 core" % (goal, SIZE)
        if runs is None:
            report.row(label, threshold, "(dry run)", "-", "-")
            continue
        ratios = [b["x memcpy"] for b in repetitions(runs, name + "/") if "x memcpy" in b]
        if not ratios:
            report.skip(label, threshold, "no figures from tilbex_bench")
            continue
        met = statistics.median(ratios) <= limit
        report.row(label, threshold, figure(ratios), loads, "met" if met else "NOT MET")


def fourier(args, report):
    label, threshold = "Fourier 100x100 map, 1 core", ">= 20x straightforward"
    # One iteration a repetition: the straightforward form takes seconds.
    runs, loads = bench_json(args, "^Build/Fourier100x100/(engine|straight)/", ["--benchmark_min_time=0.01"])
    if runs is None:
        report.row(label, threshold, "(dry run)", "-", "-")
        return
    # CPU time: the straightforward form's seconds on a shared processor
    # gather other processes' turns in wall time (1.5 s of 6 in one run, its
    # ratios' range 15-46x against 21.5-23.3x in CPU time).
    engine = [b["cpu_time"] for b in repetitions(runs, "Build/Fourier100x100/engine")]
    straight = [b["cpu_time"] for b in repetitions(runs, "Build/Fourier100x100/straight")]
    if not engine or len(engine) != len(straight):
        report.skip(label, threshold, "no figures from tilbex_bench")
        return
    # The k-th run of each, which the interleaving keeps near in time.
    ratios = [s / e for e, s in zip(engine, straight)]
    measured = figure(ratios, 1) + ", engine %.0f ms CPU" % statistics.median(engine)
    report.row(label, threshold, measured, loads, "met" if statistics.median(ratios) >= 20 else "NOT MET")


def web(args, report):
    label, threshold = "WebAssembly attractor / native, 1 core", "<= 2.5x, or the floor"
    site = os.path.join(ROOT, "build", "web", "site", "index.html")
    missing = [what for what, ok in (("Chromium", shutil.which("chromium")),
                                     ("chromedriver", shutil.which("chromedriver")),
                                     ("emscripten (em++)", shutil.which("em++")), ("node", shutil.which("node")),
                                     ("the web preset's build (cmake --build --preset web)",
                                      args.dry_run or os.path.exists(site))) if not ok]
    if missing:
        report.skip(label, threshold, "no " + ", no ".join(missing))
        return
    done = run(["/usr/bin/python3", os.path.join(ROOT, "tools", "web", "kernel-times.py"), SIZE, str(args.runs),
                "--cpu", str(args.cpu)], args.dry_run)
    floor = run(["bash", os.path.join(ROOT, "tools", "measure", "wasm-floor.sh"), "--cpu", str(args.cpu),
                 "--runs", str(args.runs)], args.dry_run, stderr=subprocess.DEVNULL)
    if done is None or floor is None:
        report.row(label, threshold, "(dry run)", "-", "-")
        return
    row = re.search(r"^Attractor\s+(\S+) \(\S+\)\s+\S+ \(\S+\)\s+(\S+) \((\S+)-(\S+)\)x", done[0], re.M)
    lanes = re.search(r"^lanes\s+native \S+ \(\S+\)\s+wasm (\S+) ", floor[0], re.M)
    if not row or not lanes:
        report.skip(label, threshold, "could not read the figures")
        return
    native_ms = float(row.group(1)) * 1920 * 1080 / 1e6
    ratio, low, high = (float(row.group(i)) for i in (2, 3, 4))
    # The floor: the module's attractor loads and stores alone against the
    # native attractor frame of the same minutes.
    floor_ratio = float(lanes.group(1)) / native_ms
    measured = "%.2fx (%.2f-%.2f); floor %.2fx" % (ratio, low, high, floor_ratio)
    if ratio <= 2.5:
        met = "met"
    else:
        met = "NOT MET (%.2fx the floor)" % (ratio / floor_ratio) if floor_ratio <= 2.5 else \
            "2.5x out of reach: %.2fx the floor" % (ratio / floor_ratio)
    report.row(label, threshold, measured, "%s-%s" % (done[1], floor[2]), met)


def startup_argv(args, *options):
    return [sys.executable, os.path.join(ROOT, "tools", "measure-startup.py"), "--runs", str(args.runs),
            "--cpu", str(args.cpu), "--size", SIZE] + list(options) + [os.path.join(BENCH, "tools", "tilbex")]


def startup(args, report):
    label, threshold = "cold start per painting, 1 core", "each <= 100 ms CPU"
    done = run(startup_argv(args, "--cold"), args.dry_run)
    if done is None:
        report.row(label, threshold, "(dry run)", "-", "-")
        return
    table = done[0].split("Cold start at", 1)[-1]
    medians = [float(m.group(1)) for m in re.finditer(r"^\d+\s+([\d.]+) \(", table, re.M)]
    if not medians:
        report.skip(label, threshold, "could not read the figures")
        return
    within = sum(1 for m in medians if m <= 100)
    measured = "%d of %d within, medians %.1f-%.1f ms" % (within, len(medians), min(medians), max(medians))
    report.row(label, threshold, measured, "%s-%s" % done[1:], "met" if within == len(medians) else "NOT MET")


STEADY = re.compile(r"steady frames after ([\d.]+)-([\d.]+) ms \(medians\), (\d+) of (\d+) paintings within 100 ms")


def steady_row(report, label, done):
    threshold = "each <= 100 ms"
    if done is None:
        report.row(label, threshold, "(dry run)", "-", "-")
        return
    found = STEADY.findall(done[0])
    if not found:
        report.skip(label, threshold, "no steady frames measured")
        return
    low, high, within, count = found[-1]
    measured = "%s of %s within, medians %s-%s ms" % (within, count, low, high)
    report.row(label, threshold, measured, "%s-%s" % done[1:], "met" if within == count else "NOT MET")


def windows_module():
    folder = os.path.join(ROOT, "build", "windows64")
    for base, _, files in os.walk(folder):
        if "Tilbex.scr" in files:
            return os.path.join(base, "Tilbex.scr")
    return None


def show(args, report):
    if not shutil.which("Xvfb"):
        for label in ("show --root", "show, full screen", "Tilbex.scr /s, Wine"):
            report.skip("first steady frame, " + label, "each <= 100 ms", "no Xvfb")
        return
    steady_row(report, "first steady frame, tilbex show --root, 1 core",
               run(startup_argv(args, "--show", "--root"), args.dry_run))
    steady_row(report, "first steady frame, tilbex show full screen, 1 core",
               run(startup_argv(args, "--show"), args.dry_run))
    label = "first steady frame, Tilbex.scr /s, 64-bit Wine, 1 core"
    module = windows_module()
    if not os.path.exists("/usr/lib/wine/wine64") or not shutil.which("wineserver"):
        report.skip(label, "each <= 100 ms", "no 64-bit Wine")
    elif not module:
        report.skip(label, "each <= 100 ms", "no Windows build (cmake --build --preset windows64)")
    else:
        steady_row(report, label, run(startup_argv(args, "--scr", module), args.dry_run))


def build(args):
    for argv in (["cmake", "--preset", "bench"], ["cmake", "--build", "--preset", "bench", "-j", str(args.jobs)]):
        print("+ " + " ".join(argv), file=sys.stderr, flush=True)
        if not args.dry_run:
            subprocess.run(argv, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5, help="alternated runs of each figure (at least 5)")
    parser.add_argument("--cpu", type=int, help="the processor for one-core figures (default: one at random)")
    parser.add_argument("--jobs", type=int, default=4, help="build jobs (4)")
    parser.add_argument("--no-build", action="store_true", help="measure the programs already built")
    parser.add_argument("--dry-run", action="store_true", help="print what would run, build and measure nothing")
    for group in GROUPS:
        parser.add_argument("--" + group, action="store_true", help="measure the %s goals" % group)
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("--runs must be at least 5: every figure is a median of at least 5 alternated runs")
    processors = os.cpu_count() or 1
    if args.cpu is None:
        # Not 0 or 1, where the system's own work tends to land, where there are more.
        args.cpu = random.randint(2, processors - 1) if processors > 3 else processors - 1
    if not 0 <= args.cpu < processors:
        parser.error("--cpu must be a processor from 0 to %d" % (processors - 1))
    chosen = [g for g in GROUPS if getattr(args, g)] or list(GROUPS)
    if not args.no_build:
        build(args)
    report = Report(args.dry_run)
    for group in chosen:
        try:
            globals()[group](args, report)
        except (RuntimeError, OSError, ValueError, KeyError) as error:
            report.skip(group, "-", "failed: %s" % error)
    print()
    print("Speed goals at %s, one core = processor %d (taskset), median (range) of %d alternated runs; "
          "load = the 1-minute load average before-after each measurement" % (SIZE, args.cpu, args.runs))
    report.print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
