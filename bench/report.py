#!/usr/bin/env python3
"""Prints the benchmark figures as tables.

Reads the JSON that tilbex_bench writes with --benchmark_format=json (or
--benchmark_out=FILE) from files or standard input. With repetitions, the
median of the repetitions counts. Every figure says how many threads it
used at most ("threads": 1 when the work stayed on the calling thread).

  frame kernels:  ns per pixel (the median frame), the ratio to a memcpy of
                  the same canvas timed in turns with the frames
                  (bench/kernels/FramePair.h), the CPU time of all threads
                  per frame
  builders:       the engine's time, the straightforward form's, the speedup
  paintings:      createPattern in milliseconds per canvas size

Given two files, the first run on one core (TILBEX_BENCH_THREADS=1) and the
second on all, it prints the tables of both and then, for the frames that
the second run split over threads, the wall and CPU time of one against the
other.
"""
import json
import re
import statistics
import sys

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    source = open(path) if path != "-" else sys.stdin
    text = source.read()
    # The console output may precede the JSON when both went to one stream.
    return json.loads(text[text.index("{"):])


def median_runs(data):
    samples = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        name = re.sub(r"/(real_time|process_time|manual_time|iterations:\d+|repeats:\d+)", "", b.get("run_name", b["name"]))
        unit = UNITS[b.get("time_unit", "ns")]
        s = samples.setdefault(name, {"ns": [], "cpu": [], "ratio": [], "threads": 1, "pixels": b.get("pixels"),
                                      "label": b.get("label", "")})
        # A frame kernel timed in turns with its memcpy gives its median
        # frame, its ratio and its CPU a frame as counters.
        pixels = b.get("pixels") or 1
        s["ns"].append(b["ns/px"] * pixels if "x memcpy" in b else b["real_time"] * unit)
        s["cpu"].append(b["CPU ms/frame"] * 1e6 if "CPU ms/frame" in b else b["cpu_time"] * unit)
        if "x memcpy" in b:
            s["ratio"].append(b["x memcpy"])
        s["threads"] = max(s["threads"], int(b.get("threads", 1) or 1))
    return {name: {"ns": statistics.median(s["ns"]), "cpu": statistics.median(s["cpu"]), "threads": s["threads"],
                   "ratio": statistics.median(s["ratio"]) if s["ratio"] else None,
                   "ratio_range": (min(s["ratio"]), max(s["ratio"])) if s["ratio"] else None,
                   "ns_range": (min(s["ns"]), max(s["ns"])), "cpu_range": (min(s["cpu"]), max(s["cpu"])),
                   "pixels": s["pixels"], "label": s["label"], "repetitions": len(s["ns"])}
            for name, s in samples.items()}


def build_type(data):
    """How the measured program was built (the benchmark library's own build type is another matter)."""
    return data.get("context", {}).get("tilbex_build_type", "not recorded")


def load_average(data):
    """The machine's load when the benchmarks started, as they recorded it."""
    load = data.get("context", {}).get("load_avg")
    return " ".join("%.2f" % x for x in load) if load else "not recorded"


def table(title, header, rows):
    if not rows:
        return
    widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
    print(title)
    line = "  ".join(h.ljust(w) if i == 0 else h.rjust(w) for i, (h, w) in enumerate(zip(header, widths)))
    print(line)
    print("-" * len(line))
    for r in rows:
        print("  ".join(str(x).ljust(w) if i == 0 else str(x).rjust(w) for i, (x, w) in enumerate(zip(r, widths))))
    print()


def spread(low, high, digits):
    """A range as low-high, or nothing for a single run."""
    return "" if low == high else " (%.*f-%.*f)" % (digits, low, digits, high)


def frames(runs):
    """(kernel, size) -> run, and the memcpy of each size."""
    out, memcpy = {}, {}
    for name, r in runs.items():
        m = re.fullmatch(r"(\w+)/(\d+)/(\d+)", name)
        if m:
            size = (int(m.group(2)), int(m.group(3)))
            if m.group(1) == "Memcpy":
                memcpy[size] = r
            else:
                out[(m.group(1), size)] = r
    return out, memcpy


def report(runs, heading, load):
    reps = max((r["repetitions"] for r in runs.values()), default=1)
    print("== %s (median of %d repetition%s, range in brackets; load %s)\n"
          % (heading, reps, "" if reps == 1 else "s", load))
    kernels, memcpy = frames(runs)
    rows = []
    for (kernel, size), r in sorted(kernels.items()):
        pixels = r["pixels"] or size[0] * size[1]
        base = memcpy.get(size)
        if r["ratio"] is not None:
            # Against the memcpy of its own turns: the median and range of
            # the repetitions' ratios.
            ratio = "%.2f" % r["ratio"] + spread(r["ratio_range"][0], r["ratio_range"][1], 2)
        else:
            # The range: this kernel's fastest and slowest repetition
            # against the median memcpy.
            ratio = ("%.2f" % (r["cpu"] / base["ns"]) +
                     spread(r["cpu_range"][0] / base["ns"], r["cpu_range"][1] / base["ns"], 2)) if base else "-"
        rows.append((kernel, "%dx%d" % size, "%.3f" % (r["ns"] / pixels), ratio, "%.2f" % (r["cpu"] / 1e6),
                     r["threads"]))
    for size, r in sorted(memcpy.items()):
        rows.append(("Memcpy", "%dx%d" % size, "%.3f" % (r["ns"] / (size[0] * size[1])), "1.00",
                     "%.2f" % (r["cpu"] / 1e6), 1))
    # The frames' ratios are of medians of turns, which a busy machine
    # disturbs little; the others' (the memory buffer's copies) of their CPU
    # time to the median memcpy.
    table("Frame kernels", ("kernel", "size", "ns/px", "x memcpy", "CPU ms/frame", "threads"), rows)

    build = {}
    for name, r in runs.items():
        m = re.fullmatch(r"Build/(\w+)/(engine|straight)", name)
        if m:
            build.setdefault(m.group(1), {})[m.group(2)] = r
    rows = []
    for name, t in build.items():
        e, s = t.get("engine"), t.get("straight")
        # The speedup's range: from the fastest straightforward run over the
        # slowest engine run to the slowest over the fastest.
        speedup = ("%.1f" % (s["ns"] / e["ns"]) + spread(s["ns_range"][0] / e["ns_range"][1],
                                                         s["ns_range"][1] / e["ns_range"][0], 1)) if e and s else "-"
        rows.append((name, "%.2f" % (e["ns"] / 1e6) if e else "-", "%.2f" % (s["ns"] / 1e6) if s else "-",
                     speedup, e["threads"] if e else "-"))
    table("Builders (1920x1080; tables at 15000 frames)", ("builder", "engine ms", "straight ms", "speedup", "threads"),
          rows)

    compiled = {}
    for name, r in runs.items():
        m = re.fullmatch(r"Compile/(\d+)/(\d+)/(\d+)", name)
        if m:
            painting = (m.group(1) + " " + r["label"]).strip()
            compiled.setdefault(painting, {})["x".join(m.group(2, 3))] = r
    sizes = sorted({s for v in compiled.values() for s in v}, key=lambda s: int(s.split("x")[0]))
    rows = [(name,) + tuple("%.1f" % (t[s]["ns"] / 1e6) + spread(t[s]["ns_range"][0] / 1e6, t[s]["ns_range"][1] / 1e6, 1)
                            if s in t else "-" for s in sizes) +
            (max(r["threads"] for r in t.values()),)
            for name, t in sorted(compiled.items(), key=lambda kv: int(kv[0].split()[0]))]
    table("createPattern (ms, wall)", ("painting",) + tuple(sizes) + ("threads",), rows)


def compare(one, every):
    k1, _ = frames(one)
    k2, _ = frames(every)
    rows = []
    for key, r in sorted(k2.items()):
        if r["threads"] <= 1 or key not in k1:
            continue
        a = k1[key]
        rows.append((key[0], "%dx%d" % key[1], "%.2f" % (a["ns"] / 1e6), "%.2f" % (r["ns"] / 1e6), r["threads"],
                     "%.2f" % (a["cpu"] / 1e6), "%.2f" % (r["cpu"] / 1e6), "%+.0f %%" % (100.0 * (r["cpu"] / a["cpu"] - 1))))
    table("Frames in bands: one core against all",
          ("kernel", "size", "wall ms, 1", "wall ms, all", "threads", "CPU ms, 1", "CPU ms, all", "CPU more"), rows)


def main():
    paths = sys.argv[1:] or ["-"]
    data = [load(p) for p in paths]
    runs = [median_runs(d) for d in data]
    loads = ["%s; built %s" % (load_average(d), build_type(d)) for d in data]
    if len(runs) == 2:
        report(runs[0], "one core", loads[0])
        report(runs[1], "all cores", loads[1])
        compare(runs[0], runs[1])
    else:
        for p, r, l in zip(paths, runs, loads):
            report(r, p if p != "-" else "benchmarks", l)


if __name__ == "__main__":
    main()
