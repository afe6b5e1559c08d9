#!/usr/bin/env python3
"""Prints the benchmark figures as tables.

Reads the JSON that tilbex_bench writes with --benchmark_format=json (or
--benchmark_out=FILE) from a file or standard input. With repetitions, the
fastest run of each benchmark counts.

  frame kernels:  ns per pixel and the ratio to a memcpy of the same canvas
  builders:       the engine's time, the straightforward form's, the speedup
  paintings:      createPattern in milliseconds per canvas size
"""
import json
import re
import sys

UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def fastest_runs(data):
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        name = re.sub(r"/(real_time|iterations:\d+|repeats:\d+)", "", b.get("run_name", b["name"]))
        ns = b["real_time"] * UNITS[b.get("time_unit", "ns")]
        if name not in runs or ns < runs[name]["ns"]:
            runs[name] = {"ns": ns, "pixels": b.get("pixels"), "label": b.get("label", "")}
    return runs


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


def main():
    source = open(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1] != "-" else sys.stdin
    text = source.read()
    # The console output may precede the JSON when both went to one stream.
    data = json.loads(text[text.index("{"):])
    runs = fastest_runs(data)

    frame_rows, build, compile_rows = [], {}, {}
    memcpy = {}
    for name, r in runs.items():
        m = re.fullmatch(r"Memcpy/(\d+)/(\d+)", name)
        if m:
            memcpy[(m.group(1), m.group(2))] = r["ns"]
    for name, r in runs.items():
        m = re.fullmatch(r"(\w+)/(\d+)/(\d+)", name)
        if m and m.group(1) != "Memcpy":
            size = (m.group(2), m.group(3))
            pixels = r["pixels"] or int(size[0]) * int(size[1])
            ratio = "%.2f" % (r["ns"] / memcpy[size]) if size in memcpy else "-"
            frame_rows.append((m.group(1), "x".join(size), "%.3f" % (r["ns"] / pixels), ratio))
            continue
        m = re.fullmatch(r"Build/(\w+)/(engine|straight)", name)
        if m:
            build.setdefault(m.group(1), {})[m.group(2)] = r["ns"] / 1e6
            continue
        m = re.fullmatch(r"Compile/(\d+)/(\d+)/(\d+)", name)
        if m:
            painting = (m.group(1) + " " + r["label"]).strip()
            compile_rows.setdefault(painting, {})["x".join(m.group(2, 3))] = r["ns"] / 1e6
    for size, ns in sorted(memcpy.items(), key=lambda kv: int(kv[0][0])):
        frame_rows.append(("Memcpy", "x".join(size), "%.3f" % (ns / (int(size[0]) * int(size[1]))), "1.00"))

    order = lambda r: (r[0] == "Memcpy", r[0], int(r[1].split("x")[0]))
    table("Frame kernels (one thread)", ("kernel", "size", "ns/px", "x memcpy"), sorted(frame_rows, key=order))

    rows = []
    for name, t in build.items():
        e, s = t.get("engine"), t.get("straight")
        rows.append((name, "%.2f" % e if e else "-", "%.2f" % s if s else "-", "%.1f" % (s / e) if e and s else "-"))
    table("Builders (1920x1080; tables at 15000 frames)", ("builder", "engine ms", "straight ms", "speedup"), rows)

    sizes = sorted({s for v in compile_rows.values() for s in v}, key=lambda s: int(s.split("x")[0]))
    rows = [(name,) + tuple("%.1f" % t[s] if s in t else "-" for s in sizes)
            for name, t in sorted(compile_rows.items(), key=lambda kv: int(kv[0].split()[0]))]
    table("createPattern (ms, wall)", ("painting",) + tuple(sizes), rows)


if __name__ == "__main__":
    main()
