"""Picture buttons, switch labels and lamps of the dialog.

A button is a brass plaque with rounded corners and its caption engraved
in dark brown; the playback and Expand buttons carry a symbol instead.
Switch labels are the dialog's yellow text on the key colour, and the
lamps are small glass lenses in a metal bezel.
"""
import math

from PIL import Image

from canvas import (Layer, clamp, finish_keyed, font, mix, over, paint_mask,
                    ramp, rgb8, shifted, text_mask, text_width)

BRASS = [(0.0, (255, 240, 178)), (0.12, (246, 214, 120)), (0.5, (222, 174, 72)),
         (0.8, (190, 136, 46)), (1.0, (150, 100, 30))]
INK = (58, 30, 8)
ENGRAVE_LIGHT = (255, 238, 176)


def plaque(w, h):
    """The brass plaque of a button, w x h, as RGBA (corners transparent)."""
    radius = 5 if h > 20 else 4
    L = Layer(w, h)
    L.rounded((0, 0, w, h), radius, fill=(70, 40, 10, 255))
    L.rounded((1, 1, w - 1, h - 1), radius - 1, fill=(236, 196, 100, 255))
    img = L.reduce()
    # vertical brass gradient inside the rim, with a soft horizontal sheen
    body = Image.new("RGBA", (w, h))
    px = body.load()
    for y in range(h):
        t = (y + 0.5) / h
        for x in range(w):
            s = math.cos((x + 0.5) / w * math.pi * 2 - 0.9) * 0.05
            c = ramp(BRASS, clamp(t - s, 0.0, 1.0))
            px[x, y] = rgb8(c) + (255,)
    inner = Layer(w, h)
    inner.rounded((1, 1, w - 1, h - 1), radius - 1, fill=(255, 255, 255, 255))
    mask = inner.reduce().split()[3]
    body.putalpha(mask)
    img = over(img, body)
    # bevel: a bright line under the top rim, a darker one above the bottom
    bevel = Layer(w, h)
    bevel.rounded((1.5, 1.3, w - 1.5, h - 1.3), radius - 1.5, outline=(255, 250, 220, 150), width=0.6)
    bevel.rect((radius, h - 2.2, w - radius, h - 1.5), fill=(110, 66, 16, 140))
    return over(img, bevel.reduce())


def engrave(img, text, fnt, baseline):
    """Engraved caption centred on the plaque: dark ink with a light edge below."""
    w, h = img.size
    tw = text_width(fnt, text)
    x = (w - tw) // 2
    m = text_mask((w, h), text, fnt, (x, baseline))
    paint_mask(img, shifted(m, 0, 1), ENGRAVE_LIGHT, 0.75)
    paint_mask(img, m, INK)
    return img


def caption_button(w, h, text, matte):
    img = plaque(w, h)
    if h > 20:
        fnt = font("DejaVuSans-Bold", 12)
        baseline = 18
    else:
        fnt = font("DejaVuSans-Bold", 10)
        baseline = 11
    return finish_keyed(engrave(img, text, fnt, baseline), matte)


# ---------------------------------------------------------------- symbols


def _symbol(w, h, shapes):
    """Draw dark symbol shapes (with a light edge below) on a plaque."""
    img = plaque(w, h)
    light = Layer(w, h)
    dark = Layer(w, h)
    for kind, args in shapes:
        for L, dy, col in ((light, 0.8, ENGRAVE_LIGHT + (190,)), (dark, 0.0, INK + (255,))):
            if kind == "poly":
                L.polygon([(x, y + dy) for x, y in args], fill=col)
            elif kind == "rect":
                x0, y0, x1, y1 = args
                L.rect((x0, y0 + dy, x1, y1 + dy), fill=col)
            elif kind == "line":
                pts, width = args
                L.line([(x, y + dy) for x, y in pts], fill=col, width=width)
            elif kind == "arc":
                box, start, end, width = args
                x0, y0, x1, y1 = box
                L.arc((x0, y0 + dy, x1, y1 + dy), start, end, fill=col, width=width)
    img = over(img, light.reduce())
    return over(img, dark.reduce())


def _tri_right(x, cy, size):
    return [(x, cy - size), (x + size * 1.5, cy), (x, cy + size)]


def _tri_left(x, cy, size):
    return [(x, cy - size), (x - size * 1.5, cy), (x, cy + size)]


def symbol_button(kind, matte):
    w, h, cy = 28, 16, 8.0
    if kind == "play":
        shapes = [("poly", _tri_right(10.0, cy, 5.0))]
    elif kind == "stop":
        shapes = [("rect", (9.5, cy - 4, 18.5, cy + 4))]
    elif kind == "rewind":
        shapes = [("rect", (7.5, cy - 4, 9.5, cy + 4)),
                  ("poly", _tri_left(15.5, cy, 4)), ("poly", _tri_left(21.5, cy, 4))]
    elif kind == "step":
        shapes = [("poly", _tri_right(8.5, cy, 4)), ("poly", _tri_right(14.0, cy, 4)),
                  ("rect", (20.0, cy - 4, 22.0, cy + 4))]
    elif kind == "reload":
        # a circular arrow: a ring open at the upper right, its head at the
        # upper end pointing on round (clockwise on screen)
        r, cx = 4.4, 14.0
        end = math.radians(292)
        px, py = cx + r * math.cos(end), cy + r * math.sin(end)
        tx, ty = -math.sin(end), math.cos(end)   # clockwise tangent
        nx, ny = math.cos(end), math.sin(end)    # outward normal
        head = [(px + tx * 4.2, py + ty * 4.2), (px - tx * 0.6 + nx * 3.6, py - ty * 0.6 + ny * 3.6),
                (px - tx * 0.6 - nx * 3.6, py - ty * 0.6 - ny * 3.6)]
        shapes = [("arc", ((cx - r - 0.95, cy - r - 0.95, cx + r + 0.95, cy + r + 0.95), 0, 282, 1.9)),
                  ("poly", head)]
    elif kind == "expand":
        # four arrows from the middle out to the corners
        shapes = []
        for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
            tipx, tipy = 14 + sx * 8.5, cy + sy * 5.5
            shapes.append(("poly", [(tipx, tipy), (tipx - sx * 4.4, tipy), (tipx, tipy - sy * 4.4)]))
            shapes.append(("line", ([(14 + sx * 2.2, cy + sy * 1.3), (tipx - sx * 1.6, tipy - sy * 1.2)], 1.3)))
    else:
        raise ValueError(kind)
    return finish_keyed(_symbol(w, h, shapes), matte)


# ---------------------------------------------------------------- labels


def switch_label(text, w, h, matte):
    """The dialog's yellow text, left-aligned and vertically centred."""
    fnt = font("DejaVuSans-Bold", 11)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    m = text_mask((w, h), text, fnt, (1, 12))
    paint_mask(img, shifted(m, 1, 1), (6, 26, 8), 0.55)
    paint_mask(img, m, (255, 250, 0))
    return finish_keyed(img, matte, threshold=70)


# ---------------------------------------------------------------- lamps


def lamp(on, matte):
    w, h = 12, 14
    cx, cy = 6.0, 7.0
    L = Layer(w, h)
    # metal bezel
    L.ellipse((cx - 5.9, cy - 5.9, cx + 5.9, cy + 5.9), fill=(40, 40, 36, 255))
    L.ellipse((cx - 5.3, cy - 5.3, cx + 5.3, cy + 5.3), fill=(214, 212, 200, 255))
    L.ellipse((cx - 4.9, cy - 4.6, cx + 5.3, cy + 5.3), fill=(120, 118, 108, 255))
    img = L.reduce()
    lens = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = lens.load()
    if on:
        stops = [(0.0, (255, 236, 200)), (0.25, (255, 120, 80)), (0.7, (224, 20, 16)), (1.0, (130, 0, 0))]
    else:
        stops = [(0.0, (150, 110, 104)), (0.3, (104, 40, 38)), (0.8, (62, 18, 18)), (1.0, (36, 10, 10))]
    r = 4.2
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    X = x + (sx + 0.5) / 4
                    Y = y + (sy + 0.5) / 4
                    d = math.hypot(X - cx, Y - cy)
                    if d > r:
                        continue
                    dh = math.hypot(X - (cx - 1.4), Y - (cy - 1.5)) / (r + 1.2)
                    c = ramp(stops, dh)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1
            if acc[3]:
                n = acc[3]
                px[x, y] = rgb8((acc[0] / n, acc[1] / n, acc[2] / n)) + (int(255 * n / 16),)
    img = over(img, lens)
    hl = Layer(w, h)
    hl.ellipse((cx - 2.8, cy - 3.2, cx - 0.4, cy - 1.2), fill=(255, 255, 255, 200 if on else 110))
    return finish_keyed(over(img, hl.reduce()), matte)
