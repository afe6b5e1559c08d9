"""The wall tiles behind the three frames.  Each is periodic by
construction (its pattern and its noise repeat exactly with the tile), so
the wall tiles without a seam."""
import math

from canvas import clamp, finish_opaque, mix, per_pixel, ramp, smoothstep
from noise import TileNoise


def red_damask():
    """8464, 150 x 230: a dark red silk wall covering with a diamond
    trellis (four diamonds of 75 x 115 per tile) and a small four-petalled
    flower in each diamond, woven a shade lighter than the ground."""
    w, h = 150, 230
    DX, DY = 75.0, 115.0
    weave = TileNoise(w, h, 75, 115, 1, seed=8464)
    cloud = TileNoise(w, h, 2, 3, 4, seed=8465)
    slub = TileNoise(w, h, 3, 46, 2, seed=8466)
    ground = (92, 16, 22)
    satin = (128, 30, 34)
    gold = (150, 88, 44)
    S = 3

    def motif(x, y):
        """1 on the woven pattern, 0 on the ground, 0..1 at its edges;
        second value: 1 on the gold-coloured trellis threads."""
        a = x / DX
        b = y / DY
        su = (a + b) % 1.0 - 0.5
        sv = (a - b) % 1.0 - 0.5
        # distance to the trellis in pixels, roughly
        line = min(0.5 - abs(su), 0.5 - abs(sv)) * 2 * (DX * DY) / math.hypot(DX, DY)
        ldx = (su + sv) / 2 * DX   # position inside the diamond, in pixels
        ldy = (su - sv) / 2 * DY
        trellis = 1.0 - smoothstep(1.0, 1.9, line)
        r = math.hypot(ldx / 1.0, ldy / 1.25)
        ang = math.atan2(ldy / 1.25, ldx)
        petals = 11.0 * (0.45 + 0.55 * abs(math.cos(2 * ang)) ** 1.5)
        flower = 1.0 - smoothstep(petals - 1.0, petals, r)
        eye = 1.0 - smoothstep(2.4, 3.2, r)
        # a small dot at each crossing of the trellis
        cross = min(abs(su) + abs(sv), 1.0)
        node = 1.0 - smoothstep(0.03, 0.045, 1.0 - max(abs(su) + abs(sv), 0.0)) if cross > 0.9 else 0.0
        return max(flower - eye * 0.7, 0.0), max(trellis, node)

    def px(x, y):
        acc = [0.0, 0.0, 0.0]
        for j in range(S):
            for i in range(S):
                X = x + (i + 0.5) / S
                Y = y + (j + 0.5) / S
                m, t = motif(X, Y)
                c = mix(ground, satin, m)
                c = mix(c, gold, 0.55 * t)
                for q in range(3):
                    acc[q] += c[q]
        c = [v / (S * S) for v in acc]
        wv = weave.at(x, y) * 5.0 + slub.at(x, y) * 4.0
        cl = 1.0 + 0.10 * cloud.at(x, y)
        return tuple(v * cl + wv * (0.6 if q else 1.0) for q, v in enumerate(c))

    return finish_opaque(per_pixel(w, h, px))


def olive_silk():
    """8480, 200 x 135: dark olive silk: fine weft threads, a few slubs and
    a soft, cloudy sheen."""
    w, h = 200, 135
    weft = TileNoise(w, h, 8, 90, 2, seed=8480)
    warp = TileNoise(w, h, 100, 6, 1, seed=8481)
    cloud = TileNoise(w, h, 6, 4, 3, seed=8482)
    slub = TileNoise(w, h, 4, 45, 1, seed=8483)

    def px(x, y):
        c = cloud.at(x, y)
        base = ramp([(0.0, (46, 46, 20)), (0.5, (64, 63, 29)), (1.0, (84, 81, 40))],
                    clamp(0.5 + 0.22 * c, 0.0, 1.0))
        t = weft.at(x, y) * 6.0 + warp.at(x, y) * 3.0 + max(0.0, slub.at(x, y) - 0.35) * 14.0
        return tuple(v + t * k for v, k in zip(base, (1.0, 1.0, 0.6)))

    return finish_opaque(per_pixel(w, h, px))


def green_velvet():
    """8496, 85 x 85: dark green velvet with a soft pile and a small
    lozenge woven into it, one per tile."""
    w, h = 85, 85
    pile = TileNoise(w, h, 17, 17, 2, seed=8496)
    cloud = TileNoise(w, h, 5, 5, 2, seed=8497)
    S = 3

    def lozenge(X, Y):
        # centred on the tile, and once more on its corners (half-drop)
        best = 0.0
        for cx, cy in ((42.5, 42.5), (0.0, 0.0), (85.0, 0.0), (0.0, 85.0), (85.0, 85.0)):
            d = abs(X - cx) / 9.0 + abs(Y - cy) / 12.0
            ring = 1.0 - smoothstep(0.08, 0.16, abs(d - 0.8))
            dot = 1.0 - smoothstep(0.22, 0.32, d)
            best = max(best, ring, dot)
        return best

    def px(x, y):
        m = 0.0
        for j in range(S):
            for i in range(S):
                m += lozenge(x + (i + 0.5) / S, y + (j + 0.5) / S)
        m /= S * S
        c = cloud.at(x, y)
        base = ramp([(0.0, (16, 42, 28)), (0.5, (26, 60, 40)), (1.0, (38, 78, 52))],
                    clamp(0.5 + 0.2 * c, 0.0, 1.0))
        base = mix(base, (46, 92, 62), 0.6 * m)
        p = pile.at(x, y) * 5.0
        return tuple(v + p * k for v, k in zip(base, (0.6, 1.0, 0.8)))

    return finish_opaque(per_pixel(w, h, px))


WALLS = [red_damask, olive_silk, green_velvet]
