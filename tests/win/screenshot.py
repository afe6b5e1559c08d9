#!/usr/bin/env python3
"""Checks screenshots of the screen saver against the pictures it is made of.

  screenshot.py framed SHOT WALL TOPLEFT TOPRIGHT BOTTOMLEFT BOTTOMRIGHT
      The wall tile fills the screen outside the picture frame, from the
      screen's top-left corner; the four corner pieces of the frame sit around
      a painted canvas; the caption is written under the frame.
  screenshot.py covered SHOT
      A painting is on show (the screen is not all black, as the show's
      window is before the first frame) and covers the whole screen: the
      server's white root window shows nowhere, and every part of the screen
      holds painted pixels.

Pictures are read through ImageMagick's convert. Prints what it found and
exits 1 when a check fails."""
import subprocess
import sys

CONVERT = "/usr/bin/convert"


class Picture:
    def __init__(self, path):
        size = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgb = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True).stdout

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i:i + 3]

    def row(self, x, y, n):
        i = (y * self.width + x) * 3
        return self.rgb[i:i + 3 * n]


def fail(message):
    print("screenshot: FAIL: " + message)
    sys.exit(1)


def matches(shot, piece, x, y):
    """The piece lies unchanged with its top-left corner at (x, y) of the shot."""
    if x < 0 or y < 0 or x + piece.width > shot.width or y + piece.height > shot.height:
        return False
    return all(shot.row(x, y + r, piece.width) == piece.row(0, r, piece.width) for r in range(piece.height))


def wall_differs(shot, wall, x, y):
    return shot.at(x, y) != wall.at(x % wall.width, y % wall.height)


def framed(shot, wall, top_left, top_right, bottom_left, bottom_right):
    # Everything that is not the wall: the frame with its canvas, and the caption.
    rows = [y for y in range(shot.height)
            if shot.row(0, y, shot.width) != wall_row(wall, y, shot.width)]
    if not rows:
        fail("the screen shows only the wall")
    top, bottom = rows[0], rows[-1]
    left = min(x for y in rows for x in range(shot.width) if wall_differs(shot, wall, x, y))
    print(f"screenshot: not wall from ({left}, {top}) to row {bottom}")
    if left < 20 or top < 20:
        fail("the wall does not surround the frame")
    if not matches(shot, top_left, left, top):
        fail(f"no top-left corner of the frame at ({left}, {top})")
    # The other corners, along the frame's top row and left column.
    right = next((x for x in range(left + top_left.width, shot.width - top_right.width + 1)
                  if shot.row(x, top, top_right.width) == top_right.row(0, 0, top_right.width)
                  and matches(shot, top_right, x, top)), None)
    if right is None:
        fail("no top-right corner of the frame")
    low = next((y for y in range(top + top_left.height, shot.height - bottom_left.height + 1)
                if matches(shot, bottom_left, left, y)), None)
    if low is None:
        fail("no bottom-left corner of the frame")
    if not matches(shot, bottom_right, right, low):
        fail(f"no bottom-right corner of the frame at ({right}, {low})")
    canvas = (left + top_left.width, top + top_left.height, right, low)
    print(f"screenshot: frame from ({left}, {top}) to ({right + top_right.width}, {low + bottom_left.height}), "
          f"canvas {canvas}")
    # A painting, not the black placeholder with its ornament or sign.
    colours = set()
    black = samples = 0
    for y in range(canvas[1], canvas[3], 4):
        for x in range(canvas[0], canvas[2], 4):
            pixel = bytes(shot.at(x, y))
            colours.add(pixel)
            black += pixel == bytes(3)
            samples += 1
    print(f"screenshot: {len(colours)} colours on the canvas, {100 * black // samples}% black")
    if len(colours) < 3 or black * 2 > samples:
        fail("the canvas is not painted")
    # The caption: dark text on the wall just under the frame's left part.
    outer_bottom = low + bottom_left.height
    text = 0
    for y in range(outer_bottom - 2, min(outer_bottom + 24, shot.height)):
        for x in range(left + 10, min(left + 210, shot.width)):
            if wall_differs(shot, wall, x, y) and sum(shot.at(x, y)) < 120:
                text += 1
    print(f"screenshot: {text} caption pixels under the frame")
    if text < 30:
        fail("no caption under the frame")


def wall_row(wall, y, width):
    row = wall.row(0, y % wall.height, wall.width)
    repeats = width // wall.width + 1
    return (row * repeats)[:width * 3]


def shows_painting(shot):
    """Fails while the screen shows no painting: the show's window is black
    until the painting's first frame, and the server's root window white."""
    black, white = bytes((0, 0, 0)), bytes((255, 255, 255))
    samples = [shot.at(x, y) for y in range(0, shot.height, 8) for x in range(0, shot.width, 8)]
    painted = sum(1 for p in samples if p != black and p != white)
    print(f"screenshot: {painted} of {len(samples)} samples neither black nor white")
    if painted * 100 < len(samples):
        fail("no painting on show yet")


def covered(shot):
    shows_painting(shot)
    white = bytes((255, 255, 255))
    whites = sum(1 for i in range(0, len(shot.rgb), 3) if shot.rgb[i:i + 3] == white)
    print(f"screenshot: {whites} white pixels of {shot.width * shot.height}")
    if whites > shot.width * shot.height // 50:
        fail("the server's white root window shows")
    block = 128
    for by in range(0, shot.height, block):
        for bx in range(0, shot.width, block):
            seen = set()
            for y in range(by, min(by + block, shot.height), 8):
                for x in range(bx, min(bx + block, shot.width), 8):
                    seen.add(bytes(shot.at(x, y)))
            if seen <= {white}:
                fail(f"nothing painted in the block at ({bx}, {by})")


def main(argv):
    if len(argv) >= 2 and argv[0] == "framed" and len(argv) == 7:
        framed(*(Picture(p) for p in argv[1:]))
    elif len(argv) == 2 and argv[0] == "covered":
        covered(Picture(argv[1]))
    else:
        print(__doc__)
        return 2
    print("screenshot: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
