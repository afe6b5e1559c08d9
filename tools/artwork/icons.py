"""Icon 100 (a small framed painting, 16 x 16 and 32 x 32) and the hand
cursor 7936 (32 x 32, monochrome, hot spot on the tip of the finger)."""
import math

from canvas import Layer, mix

# The hand, drawn pixel by pixel: '#' black outline, 'o' white, '.' clear.
HAND = [
    ".....##.............",
    "....#oo#............",
    "....#oo#............",
    "....#oo#............",
    "....#oo#............",
    "....#oo###..........",
    "....#oo#oo###.......",
    "....#oo#oo#oo##.....",
    "....#oo#oo#oo#o#....",
    "##..#oo#oo#oo#oo#...",
    "#o#.#oooooooooooo#..",
    "#oo##oooooooooooo#..",
    ".#oo#oooooooooooo#..",
    ".#ooooooooooooooo#..",
    "..#oooooooooooooo#..",
    "..#ooooooooooooo#...",
    "...#oooooooooooo#...",
    "...#ooooooooooo#....",
    "....#oooooooooo#....",
    "....#oooooooooo#....",
    "....############....",
]
HOTSPOT = (5, 0)  # the tip of the index finger


def cursor_cells():
    rows = [r.ljust(32, ".") for r in HAND]
    rows += ["." * 32] * (32 - len(rows))
    return rows


def _painting(L, x0, y0, x1, y1, detail):
    """The little painting inside the frame: a night-blue ground with a
    glowing loop of an attractor, warm at one end and cool at the other."""
    L.rect((x0, y0, x1, y1), fill=(14, 26, 62, 255))
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    rx, ry = (x1 - x0) / 2.0 - 2.2, (y1 - y0) / 2.0 - 2.0
    n = 90
    pts = []
    for i in range(n + 1):
        a = i / n * 2 * math.pi
        pts.append((cx + rx * math.sin(a + 0.3), cy + ry * math.sin(2 * a)))
    width = 2.0 if detail else 1.6
    for i in range(n):
        t = i / n
        col = mix((255, 214, 90), (255, 86, 60), t) if t < 0.5 else mix((255, 86, 60), (110, 200, 255), (t - 0.5) * 2)
        L.line([pts[i], pts[i + 1]], fill=tuple(int(v) for v in col) + (255,), width=width)
    if detail:
        for sx, sy in ((x0 + 3, y0 + 3), (x1 - 4, y0 + 4), (x0 + 5, y1 - 3)):
            L.ellipse((sx - 0.6, sy - 0.6, sx + 0.6, sy + 0.6), fill=(230, 240, 255, 255))


def icon(size):
    """The icon as RGBA at 16 or 32 pixels."""
    L = Layer(size, size)
    if size >= 32:
        L.rect((1, 3, 31, 29), fill=(60, 36, 8, 255))
        L.rect((2, 4, 30, 28), fill=(226, 180, 70, 255))
        L.rect((2, 4, 30, 5), fill=(255, 232, 150, 255))
        L.rect((2, 27, 30, 28), fill=(150, 100, 30, 255))
        L.rect((4, 6, 28, 26), fill=(120, 80, 24, 255))
        _painting(L, 5, 7, 27, 25, True)
    else:
        L.rect((0, 2, 16, 14), fill=(60, 36, 8, 255))
        L.rect((1, 3, 15, 13), fill=(226, 180, 70, 255))
        L.rect((1, 3, 15, 4), fill=(255, 232, 150, 255))
        _painting(L, 3, 5, 13, 11, False)
    return L.reduce()
