#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: each painting of a collection file (split at
its "#---" lines) and every other given file as one seed."""
import hashlib
import os
import sys


def seeds(path):
    data = open(path, "rb").read()
    if os.path.basename(path) != "collection.tbs":
        yield data
        return
    piece = []
    for line in data.splitlines(keepends=True):
        if line.startswith(b"#---"):
            if piece:
                yield b"".join(piece)
            piece = []
        else:
            piece.append(line)
    if piece:
        yield b"".join(piece)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sys.argv[2:]:
        if not os.path.isfile(path):
            continue
        for seed in seeds(path):
            name = hashlib.sha1(seed).hexdigest()
            with open(os.path.join(out, name), "wb") as f:
                f.write(seed)


if __name__ == "__main__":
    main()
