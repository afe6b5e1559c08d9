#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: each painting of a collection file (split at
its "#---" lines, as the museum splits it) and every other given file as one
seed. Prints how many seeds came from each file; fails when a given file is
missing, so that a moved painting never silently drops out of the seeds."""
import hashlib
import os
import sys


def seeds(path):
    data = open(path, "rb").read()
    if os.path.basename(path) != "collection.tbs":
        yield data
        return
    # Every piece after the first starts with its separator line.
    at = 0
    while len(data) - at > 1:
        found = data.find(b"#---", at + 1)
        end = found if found >= 0 else len(data)
        yield data[at:end]
        if found < 0:
            break
        at = found


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    total = 0
    for path in sys.argv[2:]:
        if not os.path.isfile(path):
            print(f"fuzz_seeds: {path} is missing", file=sys.stderr)
            return 1
        count = 0
        for seed in seeds(path):
            name = hashlib.sha1(seed).hexdigest()
            with open(os.path.join(out, name), "wb") as f:
                f.write(seed)
            count += 1
        print(f"fuzz_seeds: {count} from {path}")
        total += count
    print(f"fuzz_seeds: {total} seeds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
