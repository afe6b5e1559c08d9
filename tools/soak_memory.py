#!/usr/bin/env python3
"""Checks the resident memory that `tilbex show --memory` printed at each
painting start. Usage: soak_memory.py LOG FIRST NAME
The starts after the first FIRST must stay within a small margin of the
highest resident size among those first ones; prints the figures."""
import re
import sys

path, first, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]
starts = [(int(m.group(1)), m.group(2), int(m.group(3)))
          for m in re.finditer(r"tick (\d+): start (\d+) .* resident (\d+) KB", open(path).read())]
end = re.search(r"end: resident (\d+) KB", open(path).read())
if len(starts) <= first:
    sys.exit(f"soak: {name}: only {len(starts)} paintings started, more than {first} needed")
early = [r for _, _, r in starts[:first]]
late = [r for _, _, r in starts[first:]]
margin = 2048  # KB: allocator slack, not growth
print(f"soak: {name}: resident at painting starts: first {first}: {min(early)} to {max(early)} KB; "
      f"the {len(late)} after: {min(late)} to {max(late)} KB; at the end {end.group(1) if end else '?'} KB")
per = {}
for _, number, r in starts:
    per.setdefault(number, []).append(r)
print("soak: " + name + ": per painting (KB at each start): " +
      "; ".join(f"{n}: {' '.join(map(str, v[:6]))}{' ...' if len(v) > 6 else ''}" for n, v in sorted(per.items(), key=lambda kv: int(kv[0]))))
if max(late) > max(early) + margin:
    sys.exit(f"soak: {name}: resident memory grew from {max(early)} KB to {max(late)} KB")
