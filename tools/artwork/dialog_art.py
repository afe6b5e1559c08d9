"""The dialog's own pictures: the green background texture, the sky-and-grass
header with its emblem and side tile, the maker's logo and the list marker."""
import math

from PIL import Image

from canvas import (KEY, WHITE, Layer, clamp, finish_keyed, finish_opaque, font,
                    mix, over, paint_mask, per_pixel, ramp, shifted, smoothstep,
                    text_mask, text_width)
from noise import Rng, TileNoise

# ---------------------------------------------------------------- 4097


def green_texture():
    """A dark green, softly mottled leather with fine grain; tiles both ways."""
    w = h = 150
    coarse = TileNoise(w, h, 3, 3, 4, seed=4097)
    veins = TileNoise(w, h, 5, 5, 3, seed=4098)
    grain = TileNoise(w, h, 30, 30, 2, seed=4099)
    stops = [(0.0, (14, 44, 22)), (0.45, (26, 68, 34)), (0.75, (36, 86, 42)),
             (1.0, (52, 104, 52))]

    def px(x, y):
        c = coarse.at(x, y)
        v = 1.0 - abs(veins.at(x + 0.3 * c * 40, y))  # ridges of the veins
        g = grain.at(x, y)
        t = clamp(0.5 + 0.55 * c + 0.18 * (v ** 6) + 0.06 * g, 0.0, 1.0)
        return ramp(stops, t)

    return finish_opaque(per_pixel(w, h, px))


# ---------------------------------------------------------------- 4098, 4099

HEADER_H = 102
SIDE_W = 130
HORIZON = 64  # row where the far hills meet the sky


class Landscape:
    """Sky, clouds, hills and grass as a function of (phase x, y), periodic
    in x with the width of the side tile."""

    def __init__(self):
        p = SIDE_W
        self.clouds = TileNoise(p, HEADER_H, 2, 2, 5, seed=11)
        self.wisp = TileNoise(p, HEADER_H, 4, 1, 3, seed=12)
        self.grass = TileNoise(p, HEADER_H, 32, 8, 2, seed=13)
        self.tuft = TileNoise(p, HEADER_H, 65, 17, 1, seed=14)
        self.meadow = TileNoise(p, HEADER_H, 4, 3, 3, seed=15)
        # a few flowers in the meadow, placed within one period
        rng = Rng(4099)
        self.flowers = []
        for i in range(16):
            fy = rng.uniform(HORIZON + 14, HEADER_H - 10)
            colour = [(255, 250, 230), (255, 226, 90), (250, 170, 200)][i % 3]
            self.flowers.append((rng.uniform(0, p), fy, colour))

    def hill(self, x, far):
        k = 2 * math.pi * x / SIDE_W
        if far:
            return (HORIZON - 4 + 3.0 * math.sin(k + 0.6) + 1.6 * math.sin(2 * k + 2.1)
                    + 0.8 * math.sin(5 * k + 0.3))
        return (HORIZON + 8 + 4.0 * math.sin(k + 3.4) + 2.0 * math.sin(3 * k + 1.2)
                + 0.7 * math.sin(7 * k + 0.2))

    def colour(self, x, y):
        # sky: deep blue at the top, pale and warm at the horizon
        t = y / HORIZON
        sky = ramp([(0.0, (58, 118, 196)), (0.55, (118, 170, 226)),
                    (0.9, (196, 222, 240)), (1.1, (232, 236, 214))], t)
        c = self.clouds.at(x, y * 1.6) + 0.35 * self.wisp.at(x, y)
        cover = smoothstep(0.05, 0.45, c) * smoothstep(HORIZON + 2, 10, y)
        cloud = mix((252, 252, 250), (206, 214, 226), smoothstep(0.0, 1.0, (y % 200) / 60.0 + 0.3 * c))
        col = mix(sky, cloud, cover * 0.9)
        far = self.hill(x, True)
        near = self.hill(x, False)
        if y >= far:
            # distant blue-green hills, hazy
            haze = smoothstep(far, far + 10, y)
            hillc = mix((132, 168, 150), (96, 140, 96), haze)
            col = mix(col, hillc, smoothstep(far - 0.8, far + 0.8, y))
        if y >= near - 1:
            # the meadow: light green in front of the hills, darker and
            # denser towards the bottom where it meets the dialog's green
            depth = (y - near) / (HEADER_H - near)
            m = self.meadow.at(x, y)
            base = ramp([(0.0, (120, 170, 70)), (0.35, (84, 142, 52)),
                         (0.75, (46, 96, 40)), (1.0, (26, 68, 34))], depth + 0.12 * m)
            blades = self.grass.at(x, y * 0.7) * 0.6 + self.tuft.at(x, y) * 0.4
            base = mix(base, (24, 60, 26), clamp(0.45 * max(0.0, blades) * (0.5 + depth)))
            base = mix(base, (168, 204, 100), clamp(0.35 * max(0.0, -blades) * (1 - depth)))
            for fx, fy, fc in self.flowers:
                dx = (x - fx + SIDE_W / 2) % SIDE_W - SIDE_W / 2
                dd = dx * dx + (y - fy) ** 2
                if dd < 1.6:
                    base = mix(base, fc, (1 - dd / 1.6) * (1 - depth * 0.6))
            col = mix(col, base, smoothstep(near - 1.0, near + 0.6, y))
        return col


def header_side(land=None):
    land = land or Landscape()
    return finish_opaque(per_pixel(SIDE_W, HEADER_H, lambda x, y: land.colour(x + 0.5, y + 0.5)))


def _emblem(w, h, cx, cy):
    """The museum's emblem: a gold medallion with a temple front on deep red,
    and a ribbon that carries the museum's name."""
    L = Layer(w, h)
    r = 38.0
    gold_dark, gold, gold_light = (120, 78, 18, 255), (214, 168, 62, 255), (252, 228, 146, 255)
    # soft shadow on the landscape
    for i in range(6):
        a = 26 - 4 * i
        rr = r + 2 + i
        L.ellipse((cx - rr + 2, cy - rr + 3, cx + rr + 2, cy + rr + 3), fill=(0, 30, 0, a))
    L.ellipse((cx - r, cy - r, cx + r, cy + r), fill=gold_dark)
    L.ellipse((cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), fill=gold)
    L.ellipse((cx - r + 1, cy - r + 1, cx + r - 2, cy + r - 2), fill=None,
              outline=gold_light, width=1.2)
    # a ring of beads
    for i in range(36):
        a = 2 * math.pi * i / 36
        bx, by = cx + (r - 4.5) * math.cos(a), cy + (r - 4.5) * math.sin(a)
        L.ellipse((bx - 1.5, by - 1.5, bx + 1.5, by + 1.5), fill=gold_light if math.sin(a + 2.3) > -0.2 else gold_dark)
    ri = r - 8
    L.ellipse((cx - ri - 1, cy - ri - 1, cx + ri + 1, cy + ri + 1), fill=gold_dark)
    L.ellipse((cx - ri, cy - ri, cx + ri, cy + ri), fill=(122, 22, 30, 255))
    L.ellipse((cx - ri + 3, cy - ri + 2, cx + ri - 3, cy + ri - 5), fill=(146, 34, 40, 255))
    # the temple front
    ivory, shade = (246, 238, 214, 255), (190, 176, 146, 255)
    top = cy - 17
    L.polygon([(cx - 19, top + 9), (cx, top), (cx + 19, top + 9)], fill=ivory)
    L.polygon([(cx - 14, top + 8), (cx, top + 3), (cx + 14, top + 8)], fill=shade)
    L.rect((cx - 20, top + 9, cx + 20, top + 12), fill=ivory)
    L.rect((cx - 18, top + 12, cx + 18, top + 13), fill=shade)
    for i in range(5):
        x = cx - 15 + i * 7.5
        L.rect((x - 2, top + 13, x + 2, top + 27), fill=ivory)
        L.rect((x + 0.6, top + 13, x + 2, top + 27), fill=shade)
    L.rect((cx - 19, top + 27, cx + 19, top + 29), fill=ivory)
    L.rect((cx - 21, top + 29, cx + 21, top + 31), fill=shade)
    L.rect((cx - 23, top + 31, cx + 23, top + 33), fill=ivory)
    # the ribbon across the lower part
    ry = cy + 19
    red, red_dark = (176, 30, 38, 255), (100, 12, 20, 255)
    L.polygon([(cx - 50, ry - 4), (cx - 40, ry - 6), (cx - 40, ry + 8), (cx - 50, ry + 10), (cx - 45, ry + 3)], fill=red_dark)
    L.polygon([(cx + 50, ry - 4), (cx + 40, ry - 6), (cx + 40, ry + 8), (cx + 50, ry + 10), (cx + 45, ry + 3)], fill=red_dark)
    L.rect((cx - 42, ry - 7, cx + 42, ry + 8), fill=red)
    L.rect((cx - 42, ry - 7, cx + 42, ry - 6), fill=(214, 80, 70, 255))
    L.rect((cx - 42, ry + 7, cx + 42, ry + 8), fill=red_dark)
    return L.reduce(), ry


def header(land=None):
    """The header: the landscape of the side tile, joined to it on both
    sides (the left half continues the tile that ends at its left edge, the
    right half leads into the tile that starts at its right edge; they are
    blended behind the emblem), with the emblem in the middle."""
    land = land or Landscape()
    w = 235

    def px(x, y):
        xs = x + 0.5
        a = land.colour(xs % SIDE_W, y + 0.5)
        b = land.colour((xs - w) % SIDE_W, y + 0.5)
        return mix(a, b, smoothstep(w * 0.32, w * 0.68, xs))

    base = per_pixel(w, HEADER_H, px).convert("RGBA")
    emblem, ry = _emblem(w, HEADER_H, w / 2.0, 46.0)
    img = over(base, emblem)
    f = font("DejaVuSerif-Bold", 10)
    label = "TILBEX"
    spaced = " ".join(label)
    tw = text_width(f, spaced)
    x = int(round((w - tw) / 2.0))
    m = text_mask(img.size, spaced, f, (x, int(ry) + 4))
    paint_mask(img, shifted(m, 0, 1), (90, 10, 16))
    paint_mask(img, m, (255, 236, 170))
    return finish_opaque(img)


# ---------------------------------------------------------------- 4100


def logo(matte):
    """The maker's logo: a gold medallion with a spiral of points and the
    name in gold capitals, on the key colour."""
    w, h = 213, 50
    L = Layer(w, h)
    cx, cy, r = 24.0, 25.0, 20.0
    L.ellipse((cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), fill=(60, 38, 8, 255))
    L.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(206, 160, 56, 255))
    L.ellipse((cx - r + 2, cy - r + 2, cx + r - 2, cy + r - 2), fill=(24, 40, 62, 255))
    # a spirograph rosette (a hypotrochoid of ten lobes), warm to cool
    pts = []
    n = 900
    Rr, rr, dd = 10.0, 3.0, 2.2
    scale = 15.5 / (Rr - rr + dd)
    for i in range(n + 1):
        t = i / n * 6 * math.pi  # three turns close the curve
        x = (Rr - rr) * math.cos(t) + dd * math.cos((Rr - rr) / rr * t)
        y = (Rr - rr) * math.sin(t) - dd * math.sin((Rr - rr) / rr * t)
        pts.append((cx + scale * x, cy + scale * y))
    for i in range(n):
        f = i / n
        col = mix((255, 214, 100), (255, 120, 70), f * 2) if f < 0.5 else mix((255, 120, 70), (130, 200, 255), f * 2 - 1)
        L.line([pts[i], pts[i + 1]], fill=tuple(int(v) for v in col) + (255,), width=0.8)
    L.ellipse((cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), fill=None,
              outline=(255, 230, 150, 200), width=0.8)
    img = L.reduce()
    f = font("DejaVuSerif-Bold", 25)
    name = "PLENKOR"
    x0 = 52
    # letter-spaced capitals: each letter placed at a whole pixel
    x = x0
    masks = []
    for ch in name:
        masks.append((x, ch))
        x += text_width(f, ch) + 2
    m = Image.new("L", (w, h), 0)
    for x, ch in masks:
        m.paste(text_mask((w, h), ch, f, (x, 31)), (0, 0), text_mask((w, h), ch, f, (x, 31)))
    paint_mask(img, shifted(m, 1, 1), (20, 30, 10), 0.9)
    paint_mask(img, m, (252, 214, 96))
    # a gold rule and the tag line under the name
    rule = Layer(w, h)
    rule.rect((x0, 35, x - 2, 36), fill=(214, 168, 62, 255))
    img = over(img, rule.reduce())
    f2 = font("DejaVuSans", 9)
    tag = "g e n e r a t i v e   a r t"
    tw = text_width(f2, tag)
    m2 = text_mask((w, h), tag, f2, (x0 + (x - 2 - x0 - tw) // 2, 46))
    paint_mask(img, m2, (255, 250, 0))
    return finish_keyed(img, matte)


# ---------------------------------------------------------------- 4101


def marker(matte):
    """A small green glass dot on white (the white is transparent)."""
    L = Layer(12, 12)
    L.ellipse((1.5, 1.5, 10.5, 10.5), fill=(10, 50, 12, 255))
    L.ellipse((2.2, 2.2, 9.8, 9.8), fill=(40, 150, 50, 255))
    L.ellipse((3.5, 3.2, 9.0, 8.8), fill=(80, 200, 80, 255))
    L.ellipse((3.6, 3.2, 6.4, 5.6), fill=(220, 255, 220, 230))
    return finish_keyed(L.reduce(), matte, key=WHITE)
