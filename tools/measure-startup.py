#!/usr/bin/env python3
"""Measures what a fresh process of the tool costs, run by hand (not by the
test command): the CPU time (user + system) of commands that open no window,
and of a cold start per painting, a new process that compiles one painting
at the show's size and paints its first frame, as a starting screen saver
does. Each figure is the median of --runs runs with its range; given several
tools (for instance an older build beside a newer one), their runs alternate,
so that a change in the machine's load falls on all of them alike. The
machine's load average is printed beside each table.

  tools/measure-startup.py [--runs N] [--cpu K] [--size WxH] [--cold] [--show [--root]] [--scr MODULE] TOOL...

--cpu K runs every process on processor K alone (a one-core figure); --cold
adds the per-painting table for every painting of the museum.

--show measures the show itself through its window instead, in a virtual X
display (Xvfb) of --size: for every painting a fresh `TOOL show --template N
--fullscreen --print-layout`, with tools/measure/put-times.c preloaded to
write down when each picture goes to the X server. Its table gives, in
milliseconds from the exec, the first painted frame and the first steady
frame: the first of 10 frames each within 1.5 ticks of the one before it.
Then where the time went, medians of wall milliseconds: the process's start
(exec to main, the loader's work), opening the window libraries (dlopen),
the window (settings, fonts, SDL's start, the window and its first black
picture), the painting (its compilation, first picture to first painted
frame), and settling (first painted frame to the steady one); and the CPU
milliseconds of the process up to the steady frame. With --root the show
draws on the root window, as XScreenSaver runs it, instead of opening one.

--scr MODULE measures the Windows screen saver the same way: `wine MODULE /s`
(several --scr take turns)
for every painting (its "TemplateId" and "FullScreen" set in the registry
beforehand), in a Wine prefix of its own (build/windows64/measure-wine, or
build/windows/measure-wine for 32-bit modules, run by 32-bit Wine; the modules
of one run are all of one width) in the virtual display, with Wine's server kept running as on a desktop. The
pictures Wine's X11 driver puts for the module's process are its frames: the
first full-size one is the first picture (the black screen), steady as above
with the module's 20 ms tick. Wine's own start is measured beside it, a
do-nothing program run the same way (built with mingw-w64's gcc), and
the module's share is the steady frame less that.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# A frame is steady once it and the next 9 each follow the one before within
# 1.5 ticks: a tick late now and then is a busy machine, a run of them is not
# yet the show's pace.
STEADY_FRAMES = 10
STEADY_TICKS = 1.5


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


def painting_numbers(tool):
    """The catalog numbers of `tool list` but the walk (0) and the random picture (1)."""
    listing = subprocess.run([tool, "list"], stdout=subprocess.PIPE, text=True).stdout.splitlines()
    return [line.split()[1] for line in listing if len(line.split()) > 1 and line.split()[1] not in ("0", "1")]


def put_log(path, pid):
    """(start, dlopens, puts) of one process from a put-times log: start is
    (wall, cpu), dlopens (wall, seconds, name), puts (wall, cpu, w, h)."""
    start, opens, puts = None, [], []
    try:
        lines = open(path).read().splitlines()
    except OSError:
        return start, opens, puts
    for line in lines:
        f = line.split()
        if len(f) < 4 or f[0] != str(pid):
            continue
        if f[1] == "start" and start is None:
            start = (float(f[2]), float(f[3]))
        elif f[1] == "dlopen" and len(f) >= 6:
            opens.append((float(f[2]), float(f[4]), f[5]))
        elif f[1] == "put" and len(f) >= 6:
            puts.append((float(f[2]), float(f[3]), int(f[4]), int(f[5])))
    return start, opens, puts


def busy_seconds(intervals):
    """The time covered by (start, seconds) intervals that may nest."""
    total, end = 0.0, None
    for begin, length in sorted(intervals):
        finish = begin + length
        if end is None or begin >= end:
            total += length
            end = finish
        elif finish > end:
            total += finish - end
            end = finish
    return total


def steady_index(times, first, interval):
    """The first frame from `first` on that starts a steady run, or None."""
    limit = interval * STEADY_TICKS
    for i in range(first, len(times) - STEADY_FRAMES + 1):
        if all(times[j] - times[j - 1] <= limit for j in range(i + 1, i + STEADY_FRAMES)):
            return i
    return None


def show_run(tool, number, cpu, env, log, ticks, root):
    """One fresh show of one painting: a dict of milliseconds, or None."""
    if os.path.exists(log):
        os.remove(log)
    argv = [tool, "show", "--template", number, "--fullscreen", "--print-layout", "--ticks", str(ticks)]
    if root:
        argv.append("--root")
    if cpu is not None:
        argv = ["taskset", "-c", str(cpu)] + argv
    lines = []
    exec_at = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in proc.stdout:
        lines.append((time.monotonic(), line))
    _, status, _ = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        return None
    start, opens, puts = put_log(log, proc.pid)
    painted_at, interval = None, None
    for at, line in lines:
        fields = dict(f.split("=", 1) for f in line.split() if "=" in f)
        if line.startswith("layout") and fields.get("painting", "none") != "none":
            painted_at, interval = at, int(fields.get("interval", "20")) / 1000.0
            break
    if start is None or not puts or painted_at is None:
        return None
    # The repaint that shows a new painting puts its picture, then prints its layout line.
    painted = max((i for i, p in enumerate(puts) if p[0] <= painted_at), default=0)
    walls = [p[0] for p in puts]
    steady = steady_index(walls, painted, interval)
    if steady is None:
        return None
    libraries = busy_seconds([(at, seconds) for at, seconds, _ in opens if at < puts[0][0]])
    ms = lambda seconds: seconds * 1000.0
    return {
        "first frame": ms(walls[painted] - exec_at),
        "steady": ms(walls[steady] - exec_at),
        "start": ms(start[0] - exec_at),
        "libraries": ms(libraries),
        "window": ms(puts[0][0] - start[0] - libraries),
        "painting": ms(walls[painted] - puts[0][0]),
        "settling": ms(walls[steady] - walls[painted]),
        "CPU": ms(puts[steady][1]),
    }


def start_xvfb(size, folder):
    """A virtual X display of `size` (WxH): (process, display name)."""
    ready = os.path.join(folder, "display")
    with open(ready, "w") as out:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "3", "-screen", "0", size + "x24", "-nolisten", "tcp"],
                                pass_fds=(3,) if out.fileno() == 3 else (), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, preexec_fn=lambda: os.dup2(out.fileno(), 3))
    for _ in range(100):
        with open(ready) as f:
            text = f.read().strip()
        if text:
            return xvfb, ":" + text
        time.sleep(0.1)
    xvfb.kill()
    raise SystemExit("Xvfb did not start")


def preload(folder, bits=64):
    """tools/measure/put-times.c built into `folder` (for 32-bit processes
    with bits=32, which needs gcc-multilib): the library's path."""
    root = os.path.dirname(os.path.abspath(__file__))
    library = os.path.join(folder, "put-times.so")
    width = ["-m32"] if bits == 32 else []
    subprocess.run(["cc"] + width + ["-O2", "-shared", "-fPIC", "-o", library,
                    os.path.join(root, "measure", "put-times.c"), "-ldl"], check=True)
    return library


COLUMNS = ["first frame", "steady", "start", "libraries", "window", "painting", "settling", "CPU"]


def show_table(title, samples, keys, labels):
    """One row a key: the median (range) of each column over its runs."""
    print("%s  [load %s]" % (title, load()))
    rows = []
    for key, label in zip(keys, labels):
        runs = [r for r in samples.get(key, []) if r is not None]
        failed = len(samples.get(key, [])) - len(runs)
        row = [label] + [figure([r[c] for r in runs]) for c in COLUMNS]
        row.append("%d failed" % failed if failed else "")
        rows.append(row)
    header = ["painting"] + COLUMNS + [""]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)).rstrip())
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
    steady = [statistics.median([r["steady"] for r in samples[k] if r]) for k in keys
              if (k[-1] if isinstance(k, tuple) else k) != "wine" and any(samples.get(k, []))]
    if steady:
        print("steady frames after %.1f-%.1f ms (medians), %d of %d paintings within 100 ms" %
              (min(steady), max(steady), sum(1 for s in steady if s <= 100), len(steady)))
    print()


def measure_show(tools, runs, cpu, size, ticks, root):
    folder = tempfile.mkdtemp(prefix="tilbex-show-start-")
    library = preload(folder)
    xvfb, display = start_xvfb(size, folder)
    try:
        env = dict(os.environ, DISPLAY=display, LD_PRELOAD=library, TILBEX_PUT_LOG=os.path.join(folder, "puts"),
                   TILBEX_HOME=os.path.join(folder, "home"))
        for name in ("WAYLAND_DISPLAY", "XSCREENSAVER_WINDOW"):
            env.pop(name, None)
        numbers = painting_numbers(tools[-1])
        samples = {}
        for _ in range(runs):
            for number in numbers:
                for tool in tools:
                    samples.setdefault((tool, number), []).append(
                        show_run(tool, number, cpu, env, env["TILBEX_PUT_LOG"], ticks, root))
        where = "on the root window" if root else "in a window covering the screen"
        for tool in tools:
            show_table("The show's start at %s %s, %s: ms from the exec, median (range) of %d" %
                       (size, where, tool, runs),
                       samples, [(tool, n) for n in numbers], numbers)
    finally:
        xvfb.kill()
        xvfb.wait()


def scr_steady(puts, width, height, interval):
    """(first picture, steady frame) walls from a module's puts, or None."""
    full = [p[0] for p in puts if p[2] == width and p[3] == height]
    if not full:
        return None
    steady = steady_index(full, 0, interval)
    return None if steady is None else (full[0], full[steady], [p for p in puts if p[0] == full[steady]][0][1])


def scr_run(argv, env, log, size, seconds):
    """One fresh `wine MODULE /s`: a dict of milliseconds, or None."""
    if os.path.exists(log):
        os.remove(log)
    width, height = (int(v) for v in size.split("x"))
    exec_at = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = None
    deadline = exec_at + seconds
    while time.monotonic() < deadline and found is None:
        time.sleep(0.1)
        found = scr_steady(put_log(log, proc.pid)[2], width, height, 0.020)
    proc.terminate()
    proc.wait()
    if found is None:
        return None
    first, steady, cpu = found
    return {"first picture": (first - exec_at) * 1000.0, "steady": (steady - exec_at) * 1000.0, "CPU": cpu * 1000.0}


def wine_run(argv, env):
    """Wall and CPU milliseconds of a program that does nothing, under Wine."""
    exec_at = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = (time.monotonic() - exec_at) * 1000.0
    if os.waitstatus_to_exitcode(status) != 0:
        return None
    return {"first picture": wall, "steady": wall, "CPU": (usage.ru_utime + usage.ru_stime) * 1000.0}


def module_bits(path):
    """32 or 64: the width of a Windows module, from its PE header's machine."""
    with open(path, "rb") as f:
        head = f.read(4096)
    at = int.from_bytes(head[0x3C:0x40], "little")
    machine = int.from_bytes(head[at + 4:at + 6], "little")
    return {0x14C: 32, 0x8664: 64}.get(machine, 0)


def measure_scr(modules, tool, runs, cpu, size):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    widths = {module_bits(m) for m in modules}
    if len(widths) != 1 or 0 in widths:
        print("--scr: the modules measured together must all be 32-bit or all 64-bit Windows modules")
        return 2
    bits = widths.pop()
    folder = tempfile.mkdtemp(prefix="tilbex-scr-start-")
    library = preload(folder, bits)
    nothing = os.path.join(folder, "nothing.exe")
    with open(os.path.join(folder, "nothing.c"), "w") as f:
        f.write("int main(void) { return 0; }\n")
    compiler = "i686-w64-mingw32-gcc" if bits == 32 else "x86_64-w64-mingw32-gcc"
    subprocess.run([compiler, "-O2", "-o", nothing, os.path.join(folder, "nothing.c")], check=True)
    xvfb, display = start_xvfb(size, folder)
    # Each width in its own Wine, with a prefix of its own in its build folder.
    loader = "/usr/lib/wine/wine" if bits == 32 else "/usr/lib/wine/wine64"
    build = "windows" if bits == 32 else "windows64"
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.join(root, "build", build, "measure-wine"),
               WINEARCH="win%d" % bits, WINELOADER=loader, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    for name in ("WAYLAND_DISPLAY", "XSCREENSAVER_WINDOW", "LD_PRELOAD"):
        env.pop(name, None)
    pin = ["taskset", "-c", str(cpu)] if cpu is not None else []
    quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
            subprocess.run([loader, "wineboot.exe", "--init"], env=env, **quiet)
            subprocess.run(["wineserver", "-w"], env=env)
        # Wine's server stays, as on a desktop where Wine has run before.
        subprocess.run(pin + ["wineserver", "-p"], env=env, **quiet)
        subprocess.run([loader, nothing], env=env, **quiet)
        key = "HKCU\\Software\\Plenkor\\Tilbex1"

        def setting(name, value):
            subprocess.run([loader, "reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f"],
                           env=env, **quiet)

        setting("FullScreen", 1)
        numbers = painting_numbers(tool)
        traced = dict(env, LD_PRELOAD=library, TILBEX_PUT_LOG=os.path.join(folder, "puts"))
        samples = {}
        for _ in range(runs):
            samples.setdefault("wine", []).append(wine_run(pin + [loader, nothing], env))
            for number in numbers:
                setting("TemplateId", number)
                for module in modules:
                    samples.setdefault((module, number), []).append(
                        scr_run(pin + [loader, module, "/s"], traced, traced["TILBEX_PUT_LOG"], size, 20))
        global COLUMNS
        COLUMNS = ["first picture", "steady", "CPU"]
        wine = statistics.median([r["steady"] for r in samples["wine"] if r] or [0])
        for module in modules:
            samples[(module, "wine")] = samples["wine"]
            keys = [(module, "wine")] + [(module, n) for n in numbers]
            show_table("%s /s under Wine at %s: ms from the exec, median (range) of %d; 'wine' is a program that "
                       "does nothing" % (module, size, runs), samples, keys, ["wine"] + numbers)
            shares = [statistics.median([r["steady"] for r in samples[(module, n)] if r]) - wine for n in numbers
                      if any(samples[(module, n)])]
            if shares:
                print("the module's share (steady frame less Wine's start of %.1f ms): %.1f-%.1f ms\n" %
                      (wine, min(shares), max(shares)))
    finally:
        subprocess.run(["wineserver", "-k"], env=env, **quiet)
        xvfb.kill()
        xvfb.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tools", nargs="+")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--cold", action="store_true")
    parser.add_argument("--show", action="store_true")
    parser.add_argument("--ticks", type=int, default=60, help="ticks each show runs for (--show)")
    parser.add_argument("--root", action="store_true", help="--show on the root window, as XScreenSaver runs it")
    parser.add_argument("--scr", action="append",
                        help="a Tilbex.scr to measure under Wine, again for another of the same width (the TOOL lists the paintings)")
    args = parser.parse_args()
    tools = [os.path.abspath(t) for t in args.tools]
    if args.scr:
        return measure_scr([os.path.abspath(m) for m in args.scr], tools[-1], args.runs, args.cpu, args.size)
    if args.show:
        return measure_show(tools, args.runs, args.cpu, args.size, args.ticks, args.root)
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
        numbers = painting_numbers(tools[-1])
        cold = [(n, ["render", n, "--size", args.size, "--seed", "1", "--out", out]) for n in numbers]
        samples = measure(tools, cold, args.runs, args.cpu)
        report("Cold start at %s: a fresh process compiles the painting and paints frame 1, CPU ms" % args.size,
               tools, cold, samples)


if __name__ == "__main__":
    sys.exit(main())
