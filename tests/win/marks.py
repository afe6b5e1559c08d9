#!/usr/bin/env python3
"""Finds the error marks of the script editor in a screenshot.

  marks.py SHOT X Y W H
      Prints, one per line, the screen rows "FIRST LAST" of every band of rows
      inside the rectangle whose pixels are mostly the mark's red (the mark
      turns white paper red and black text cyan), and nothing when there is
      no mark."""
import subprocess
import sys

CONVERT = "/usr/bin/convert"
MARK = (200, 0, 0)


def main():
    shot = sys.argv[1]
    x, y, w, h = (int(v) for v in sys.argv[2:6])
    rgb = subprocess.run([CONVERT, shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    marked = []
    for row in range(h):
        line = rgb[row * w * 3:(row + 1) * w * 3]
        red = sum(1 for i in range(0, len(line), 3) if tuple(line[i:i + 3]) == MARK)
        marked.append(red * 2 > w)
    first = None
    for row, is_marked in enumerate(marked + [False]):
        if is_marked and first is None:
            first = row
        elif not is_marked and first is not None:
            print(y + first, y + row - 1)
            first = None


if __name__ == "__main__":
    main()
