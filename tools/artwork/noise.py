"""Seeded, periodic noise for textures that tile.

Gradient noise on an integer lattice that wraps around: a tile of
period (px, py) lattice cells repeats exactly, so a texture built from it
tiles without a seam by construction.  The lattice comes from an integer
hash of the cell and a seed, never from a global random state, so every
run gives the same numbers.
"""
import math


def hash32(*values):
    """A well-mixed 32-bit hash of small integers (seed, cell x, cell y, ...)."""
    h = 0x9E3779B9
    for v in values:
        h ^= (v & 0xFFFFFFFF)
        h = (h * 0x85EBCA6B) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 0xC2B2AE35) & 0xFFFFFFFF
        h ^= h >> 16
    return h


def unit(*values):
    """A number in [0, 1) from the hash of the values."""
    return hash32(*values) / 4294967296.0


class Rng:
    """A small deterministic generator (xorshift32) for placing things."""

    def __init__(self, seed):
        self.state = hash32(seed, 0x51ED) or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def _fade(t):
    return t * t * t * (t * (t * 6 - 15) + 10)


class PeriodicNoise:
    """Gradient noise with a lattice of px by py cells that wraps."""

    def __init__(self, px, py, seed):
        self.px = max(1, int(px))
        self.py = max(1, int(py))
        self.grad = {}
        for j in range(self.py):
            for i in range(self.px):
                a = unit(seed, i, j) * 2 * math.pi
                self.grad[i, j] = (math.cos(a), math.sin(a))

    def at(self, u, v):
        """Noise at lattice coordinates (u, v); about -0.7 .. 0.7."""
        x0 = math.floor(u)
        y0 = math.floor(v)
        fx = u - x0
        fy = v - y0
        i0 = x0 % self.px
        j0 = y0 % self.py
        i1 = (i0 + 1) % self.px
        j1 = (j0 + 1) % self.py
        g = self.grad
        g00 = g[i0, j0]
        g10 = g[i1, j0]
        g01 = g[i0, j1]
        g11 = g[i1, j1]
        n00 = g00[0] * fx + g00[1] * fy
        n10 = g10[0] * (fx - 1) + g10[1] * fy
        n01 = g01[0] * fx + g01[1] * (fy - 1)
        n11 = g11[0] * (fx - 1) + g11[1] * (fy - 1)
        sx = _fade(fx)
        sy = _fade(fy)
        a = n00 + (n10 - n00) * sx
        b = n01 + (n11 - n01) * sx
        return a + (b - a) * sy


class TileNoise:
    """Fractal noise over a tile of w by h pixels that repeats exactly.

    cells: lattice cells across the tile in x and y at the coarsest octave
    (whole numbers, so the lattice divides the tile); each further octave
    doubles them and halves the amplitude.
    """

    def __init__(self, w, h, cells_x, cells_y, octaves, seed, gain=0.5):
        self.w = float(w)
        self.h = float(h)
        self.layers = []
        amp = 1.0
        total = 0.0
        for o in range(octaves):
            cx = max(1, int(round(cells_x * (2 ** o))))
            cy = max(1, int(round(cells_y * (2 ** o))))
            self.layers.append((PeriodicNoise(cx, cy, hash32(seed, o)), cx, cy, amp))
            total += amp
            amp *= gain
        self.norm = 1.0 / total

    def at(self, x, y):
        """Noise at pixel position (x, y), roughly -1 .. 1."""
        s = 0.0
        for n, cx, cy, amp in self.layers:
            s += amp * n.at(x / self.w * cx, y / self.h * cy)
        return s * self.norm * 1.4
