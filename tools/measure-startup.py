#!/usr/bin/env python3
"""Measures what a fresh process of the tool costs, run by hand (not by the
test command): the CPU time (user + system) of commands that open no window,
and of a cold start per painting, a new process that compiles one painting
at the show's size and paints its first frame, as a starting screen saver
does. Each figure is the median of --runs runs with its range; given several
tools (for instance an older build beside a newer one), their runs alternate,
so that a change in the machine's load falls on all of them alike. The
machine's load average is printed beside each table.

  tools/measure-startup.py [--runs N] [--cpu K] [--size WxH] [--cold] TOOL...

--cpu K runs every process on processor K alone (a one-core figure); --cold
adds the per-painting table for every painting of the museum.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def cpu_ms(argv, cpu):
    """CPU time of one run in milliseconds, or None when it failed."""
    if cpu is not None:
        argv = ["taskset", "-c", str(cpu)] + argv
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        return None
    return (usage.ru_utime + usage.ru_stime) * 1000.0


def libraries(tool, argv):
    """Shared objects the dynamic loader opened for one run (LD_DEBUG=libs)."""
    env = dict(os.environ, LD_DEBUG="libs")
    run = subprocess.run([tool] + argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return sum(1 for line in run.stderr.splitlines() if "calling init:" in line)


def measure(tools, cases, runs, cpu):
    """{(tool, case): [ms...]}, the tools' runs alternating."""
    samples = {}
    for _ in range(runs):
        for name, argv in cases:
            for tool in tools:
                ms = cpu_ms([tool] + argv, cpu)
                samples.setdefault((tool, name), []).append(ms)
    return samples


def figure(values):
    ok = [v for v in values if v is not None]
    if not ok:
        return "failed"
    return "%.1f (%.1f-%.1f)" % (statistics.median(ok), min(ok), max(ok))


def report(title, tools, cases, samples, extra=None, extraHeader=()):
    print("%s  [load %s]" % (title, load()))
    header = ["case"] + tools + list(extraHeader)
    rows = []
    for name, _ in cases:
        row = [name] + [figure(samples[(t, name)]) for t in tools]
        if extra:
            row += extra(name)
        rows.append(row)
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tools", nargs="+")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--cold", action="store_true")
    args = parser.parse_args()
    tools = [os.path.abspath(t) for t in args.tools]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sample = os.path.join(root, "resources", "sample.tbs")
    out = os.path.join(tempfile.mkdtemp(prefix="tilbex-startup-"), "frame.ppm")

    cases = [("--version", ["--version"]), ("list", ["list"]), ("check sample.tbs", ["check", sample]),
             ("render 41, 320x240", ["render", "41", "--size", "320x240", "--seed", "1", "--out", out])]
    libs = {name: [str(libraries(t, argv)) for t in tools] for name, argv in cases}
    samples = measure(tools, cases, args.runs, args.cpu)
    report("CPU ms of one process, median (range) of %d; then the libraries each opened" % args.runs, tools, cases,
           samples, lambda name: ["/".join(libs[name])], ["libraries"])

    if args.cold:
        listing = subprocess.run([tools[-1], "list"], stdout=subprocess.PIPE, text=True).stdout.splitlines()
        numbers = [line.split()[1] for line in listing if len(line.split()) > 1 and line.split()[1] not in ("0", "1")]
        cold = [(n, ["render", n, "--size", args.size, "--seed", "1", "--out", out]) for n in numbers]
        samples = measure(tools, cold, args.runs, args.cpu)
        report("Cold start at %s: a fresh process compiles the painting and paints frame 1, CPU ms" % args.size,
               tools, cold, samples)


if __name__ == "__main__":
    sys.exit(main())
