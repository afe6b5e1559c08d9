#!/usr/bin/env python3
"""Compares the frames a Windows module paints with the native tool's.

  same-frames.py TOOL DIGESTS WxH SEED FRAME...

DIGESTS holds the lines FrameDigests.exe printed for WxH, SEED and the
FRAMEs ("NUMBER FRAME DIGEST"). For every painting and frame the native tool
renders the same frame (`TOOL render NUMBER --size WxH --seed SEED --frame
FRAME --out x.ppm`) and its red, green and blue bytes are digested the same
way (zlib's CRC-32). Prints each difference and fails on any, or when the
two list other paintings.

The FRAMEs may be many: the tool paints each painting once, writing every
frame that is a multiple of the FRAMEs' greatest common divisor (of those
above 1) with --every, and renders the others on their own. A FRAME past a
painting's end is its last frame, as both sides write it.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import zlib


def ppm_pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    # "P6", the width, the height and 255, each ended by one white-space
    # byte, then the pixels (which may begin with bytes that read as white
    # space); the header has no comments.
    at, fields = 0, []
    while len(fields) < 4:
        end = at
        while end < len(data) and data[end] not in b" \t\r\n":
            end += 1
        if end > at:
            fields.append(data[at:end])
        at = end + 1
        if at > len(data):
            break
    if len(fields) != 4 or fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(path + ": not a binary PPM of 8-bit samples")
    return data[at:]


class NativeFrames:
    """The native tool's digests of one painting's frames."""

    def __init__(self, tool, number, size, seed, frames, folder):
        self.tool, self.number, self.size, self.seed = tool, number, size, seed
        self.single = os.path.join(folder, "frame.ppm")
        self.after_end = None  # the digest of the last frame, once a FRAME past the end asked for it
        wanted = [int(f) for f in frames]
        self.step = 0
        for f in wanted:
            if f > 1:
                self.step = math.gcd(self.step, f)
        self.everies = {}
        if self.step and sum(1 for f in wanted if f % self.step == 0) > 1:
            every = os.path.join(folder, "every")
            os.makedirs(every, exist_ok=True)
            self.render(max(wanted), os.path.join(every, "f%05d.ppm"), ["--every", str(self.step)])
            for name in os.listdir(every):
                self.everies[int(name[1:-4])] = "%08x" % zlib.crc32(ppm_pixels(os.path.join(every, name)))
            shutil.rmtree(every)
        self.last_written = max(self.everies) if self.everies else 0

    def render(self, frame, out, extra=()):
        subprocess.run([self.tool, "render", self.number, "--size", self.size, "--seed", self.seed,
                        "--frame", str(frame), "--out", out, *extra], check=True, stdout=subprocess.DEVNULL)

    def digest(self, frame):
        if frame in self.everies:
            return self.everies[frame]
        past_end = self.everies and self.step and frame % self.step == 0 and frame > self.last_written
        if past_end and self.after_end is not None:
            return self.after_end
        self.render(frame, self.single)
        ours = "%08x" % zlib.crc32(ppm_pixels(self.single))
        if past_end:
            self.after_end = ours
        return ours


def main(argv):
    if len(argv) < 6:
        print(__doc__.strip())
        return 2
    tool, digests, size, seed, frames = argv[1], argv[2], argv[3], argv[4], argv[5:]
    module = {}
    with open(digests) as f:
        for line in f:
            words = line.split()
            if len(words) == 3:
                module[(words[0], words[1])] = words[2]
    listing = subprocess.run([tool, "list"], stdout=subprocess.PIPE, text=True, check=True).stdout.splitlines()
    numbers = [line.split()[1] for line in listing
               if len(line.split()) > 2 and line.split()[1] not in ("0", "1") and line.split()[2] == "enabled"]
    problems = []
    compared = 0
    with tempfile.TemporaryDirectory() as folder:
        for number in numbers:
            if (number, "0") in module:
                problems.append("painting %s: the module could not make it" % number)
                continue
            native = NativeFrames(tool, number, size, seed, frames, folder)
            for frame in frames:
                theirs = module.get((number, frame))
                if theirs is None:
                    problems.append("painting %s frame %s: the module printed no digest" % (number, frame))
                    continue
                ours = native.digest(int(frame))
                compared += 1
                if ours != theirs:
                    problems.append("painting %s frame %s at %s: module %s, native %s" %
                                    (number, frame, size, theirs, ours))
    extra = sorted({n for n, _ in module} - set(numbers))
    if extra:
        problems.append("the module painted paintings the tool does not list: " + " ".join(extra))
    for problem in problems:
        print(problem)
    print("%d frames at %s compared with the native tool's, %d differences" % (compared, size, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
