#!/usr/bin/env python3
"""Writes a 32 x 32 icon (a gold frame around a dark green square) to the given
file, for builds made before the artwork is there."""
import struct
import sys

SIZE = 32
pixels = bytearray()
for y in range(SIZE - 1, -1, -1):  # icon bitmaps run bottom to top
    for x in range(SIZE):
        edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
        if edge < 4:
            pixels += bytes((40, 170, 220, 255))   # gold frame (blue, green, red, alpha)
        else:
            pixels += bytes((40, 90, 20, 255))     # dark green canvas
mask = bytes(SIZE * SIZE // 8)
header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image = header + bytes(pixels) + mask
with open(sys.argv[1], "wb") as f:
    f.write(struct.pack("<HHH", 0, 1, 1))
    f.write(struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16))
    f.write(image)
