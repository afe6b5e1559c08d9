"""Pictures of the show and the editor: the loading ornament, the "No
picture" sign, the yellow card of the hover preview and the bottom edge of
the notes strip."""
import math

from PIL import Image

from canvas import Layer, clamp, finish_opaque, mix, per_pixel, ramp, smoothstep
from noise import TileNoise


def _bezier(p0, p1, p2, p3, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def _spiral(cx, cy, r0, r1, a0, turns, n):
    """Points of a spiral round (cx, cy) from radius r0 at angle a0 to r1."""
    pts = []
    for i in range(n + 1):
        t = i / n
        a = a0 + turns * 2 * math.pi * t
        r = r0 * (r1 / r0) ** t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _stroke(L, pts, w0, w1, fill, taper=None):
    """A calligraphic stroke: discs along the path, width from w0 to w1."""
    n = len(pts)
    dense = []
    for i in range(n - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * 3))
        for s in range(steps):
            t = s / steps
            dense.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, (i + t) / (n - 1)))
    dense.append((pts[-1][0], pts[-1][1], 1.0))
    for x, y, t in dense:
        w = w0 + (w1 - w0) * (taper(t) if taper else t)
        r = max(0.25, w / 2)
        L.ellipse((x - r, y - r, x + r, y + r), fill=fill)


def _leaf(L, x, y, angle, length, width, fill):
    """A pointed leaf from (x, y) along angle."""
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for i in range(21):
        t = i / 20
        half = width * math.sin(math.pi * t) ** 0.8 * (1 - 0.35 * t)
        pts.append((t * length, half))
    pts += [(t, -h) for t, h in reversed(pts[1:-1])]
    L.polygon([(x + px * ca - py * sa, y + px * sa + py * ca) for px, py in pts], fill=fill)


def loading():
    """A symmetric scroll ornament in white on black, 154 x 91."""
    w, h = 154, 91
    L = Layer(w, h, fill=(0, 0, 0, 255))
    white = (250, 248, 240, 255)
    cx, cy = w / 2.0, h / 2.0
    for s in (1, -1):
        def m(p):
            return (cx + s * (p[0] - cx), p[1])
        # the great scroll: up and out, then curling down into a spiral
        big = _bezier((cx + 4, cy + 2), (cx + 14, cy - 30), (cx + 52, cy - 30), (cx + 56, cy - 4), 40)
        sp = _spiral(cx + 45, cy - 2, 11.0, 1.6, 0.0, 1.25, 60)
        _stroke(L, [m(p) for p in big + sp[1:]], 2.0, 0.9,
                white, taper=lambda t: smoothstep(0.0, 1.0, t) * 0.4 + 0.6 * t * t)
        # the counter scroll below, curling up
        low = _bezier((cx + 6, cy + 6), (cx + 14, cy + 30), (cx + 40, cy + 30), (cx + 42, cy + 14), 30)
        sp2 = _spiral(cx + 34, cy + 15, 8.0, 1.4, 0.1, -1.1, 40)
        _stroke(L, [m(p) for p in low + sp2[1:]], 1.6, 0.8, white)
        # a tendril out to the end
        tip = _bezier((cx + 56, cy - 4), (cx + 62, cy + 8), (cx + 66, cy + 2), (cx + 72, cy - 2), 20)
        _stroke(L, [m(p) for p in tip], 1.3, 0.3, white)
        end = m((cx + 72.5, cy - 2.2))
        L.ellipse((end[0] - 1.3, end[1] - 1.3, end[0] + 1.3, end[1] + 1.3), fill=white)
        # leaves along the scrolls
        for (lx, ly, a, ln, lw) in ((cx + 22, cy - 19, -2.3, 13, 3.2), (cx + 34, cy - 24, -0.9, 12, 3.0),
                                    (cx + 22, cy + 21, 2.5, 10, 2.6), (cx + 50, cy + 4, 1.1, 10, 2.4)):
            px, py = m((lx, ly))
            ang = a if s == 1 else math.pi - a
            _leaf(L, px, py, ang, ln, lw, white)
        # dots
        for (dx, dy, r) in ((cx + 28, cy - 3, 1.6), (cx + 24, cy + 2, 1.1), (cx + 60, cy - 14, 1.2),
                            (cx + 56, cy + 16, 1.1)):
            px, py = m((dx, dy))
            L.ellipse((px - r, py - r, px + r, py + r), fill=white)
    # the centre: a lozenge with a drop above and below
    L.polygon([(cx, cy - 9), (cx + 5.5, cy), (cx, cy + 9), (cx - 5.5, cy)], fill=white)
    L.polygon([(cx, cy - 5), (cx + 2.6, cy), (cx, cy + 5), (cx - 2.6, cy)], fill=(0, 0, 0, 255))
    L.ellipse((cx - 1.2, cy - 1.2, cx + 1.2, cy + 1.2), fill=white)
    _leaf(L, cx, cy - 11, -math.pi / 2, 14, 3.4, white)
    _leaf(L, cx, cy + 11, math.pi / 2, 11, 2.8, white)
    img = L.reduce()
    return finish_opaque(img)


def no_picture():
    """A red ring with a diagonal cross on black, 77 x 76, lit from above."""
    w, h = 77, 76
    cx, cy = w / 2.0, h / 2.0
    r_out, r_in = 31.0, 24.5
    bar = 3.6
    S = 4
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0]
            for sy in range(S):
                for sx in range(S):
                    X = x + (sx + 0.5) / S - cx
                    Y = y + (sy + 0.5) / S - cy
                    d = math.hypot(X, Y)
                    inside = r_in <= d <= r_out
                    if not inside and d < r_in:
                        u = abs(X + Y) / math.sqrt(2)
                        v = abs(X - Y) / math.sqrt(2)
                        inside = (u <= bar or v <= bar) and d < r_in - 3.5
                    if inside:
                        # glossy red: light from the top, darker at the bottom
                        t = (Y / r_out + 1) / 2
                        c = ramp([(0.0, (255, 96, 80)), (0.35, (226, 32, 28)), (1.0, (150, 8, 12))], t)
                        if r_in <= d <= r_out:
                            edge = 1 - abs((d - (r_in + r_out) / 2) / ((r_out - r_in) / 2))
                            c = mix(c, (255, 170, 150), 0.25 * smoothstep(0.6, 1.0, edge) * (1 - t))
                    else:
                        c = (0, 0, 0)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = S * S
            px[x, y] = tuple(int(round(v / n)) for v in acc)
    return finish_opaque(img)


# The hover preview fills the rest of its card with this colour, so the
# gradient ends in it.
CARD_FILL = (234, 205, 40)


def preview_card():
    """A horizontal yellow gradient, light on the left, ending in the card's
    fill colour on the right; tiles downwards."""
    w, h = 170, 50
    fibre = TileNoise(w, h, 17, 5, 2, seed=8219)

    def px(x, y):
        t = (x + 0.5) / w
        c = mix((255, 244, 172), CARD_FILL, smoothstep(0.0, 1.0, t) * 0.85 + 0.15 * t)
        n = fibre.at(x, y) * 3.0 * (1 - t)
        return (c[0] + n, c[1] + n, c[2] + n)
    return finish_opaque(per_pixel(w, h, px))


NOTES_FILL = (239, 218, 96)


def notes_edge():
    """The bottom of the notes strip: plain note colour above (matching the
    strip's fill), a soft shade and a band of amber stripes along the bottom
    edge; repeats every 60 pixels."""
    w, h = 60, 28

    def px(x, y):
        if y < 18:
            return NOTES_FILL
        if y < 22:
            return mix(NOTES_FILL, (222, 192, 70), (y - 17) / 5.0)
        if y == h - 1:
            return (112, 78, 22)
        # diagonal stripes, 12 pixels apart, antialiased across their edges
        acc = 0.0
        for sx in range(4):
            u = ((x + (sx + 0.5) / 4 + y) % 12.0)
            acc += 1.0 if u < 6 else 0.0
        t = acc / 4
        return mix((234, 192, 62), (150, 104, 34), t)
    return finish_opaque(per_pixel(w, h, px))
