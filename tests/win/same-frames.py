#!/usr/bin/env python3
"""Compares the frames a Windows module paints with the native tool's.

  same-frames.py TOOL DIGESTS WxH SEED FRAME...

DIGESTS holds the lines FrameDigests.exe printed for WxH, SEED and the
FRAMEs ("NUMBER FRAME DIGEST"). For every painting and frame the native tool
renders the same frame (`TOOL render NUMBER --size WxH --seed SEED --frame
FRAME --out x.ppm`) and its red, green and blue bytes are digested the same
way (zlib's CRC-32). Prints each difference and fails on any, or when the
two list other paintings.
"""
import subprocess
import sys
import tempfile
import os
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
        out = os.path.join(folder, "frame.ppm")
        for number in numbers:
            if (number, "0") in module:
                problems.append("painting %s: the module could not make it" % number)
                continue
            for frame in frames:
                theirs = module.get((number, frame))
                if theirs is None:
                    problems.append("painting %s frame %s: the module printed no digest" % (number, frame))
                    continue
                subprocess.run([tool, "render", number, "--size", size, "--seed", seed, "--frame", frame,
                                "--out", out], check=True, stdout=subprocess.DEVNULL)
                ours = "%08x" % zlib.crc32(ppm_pixels(out))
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
