"""The two figures of the message boxes: the museum's guide holding up an
information sign (notices) or a warning sign (warnings).  Drawn as a small
cartoon with dark outlines; the ground shadow under the feet is blended
over the dialog's green."""
import math

from canvas import Layer, finish_keyed, font, over, paint_mask, text_mask, text_width

OUTLINE = (34, 22, 14, 255)
SKIN = (246, 206, 168, 255)
SKIN_SHADE = (222, 172, 132, 255)
NAVY = (36, 52, 104, 255)
NAVY_LIGHT = (62, 84, 150, 255)
TROUSERS = (28, 30, 44, 255)
GOLD = (232, 188, 72, 255)


def _poly(L, pts, fill, ow=1.1):
    """A filled polygon with a dark outline of width ow."""
    L.polygon(pts, fill=fill)
    L.line(pts + [pts[0]], fill=OUTLINE, width=ow)


def _disc(L, cx, cy, r, fill, ow=1.1):
    L.ellipse((cx - r - ow / 2, cy - r - ow / 2, cx + r + ow / 2, cy + r + ow / 2), fill=OUTLINE)
    L.ellipse((cx - r + ow / 2, cy - r + ow / 2, cx + r - ow / 2, cy + r - ow / 2), fill=fill)


def _limb(L, pts, width, fill):
    L.line(pts, fill=OUTLINE, width=width + 2.0)
    L.line(pts, fill=fill, width=width)


def _guide(L, x, raise_to):
    """The guide standing with feet at y = 75, centre line at x; the right
    hand (viewer's right) raised to the point raise_to."""
    # ground shadow
    L.ellipse((x - 15, 72, x + 15, 78), fill=(0, 0, 0, 120))
    # legs and shoes
    _limb(L, [(x - 5, 56), (x - 6, 72)], 6.0, TROUSERS)
    _limb(L, [(x + 5, 56), (x + 6, 72)], 6.0, TROUSERS)
    _poly(L, [(x - 11, 75), (x - 10, 71), (x - 3, 71), (x - 2, 75)], (20, 14, 10, 255), 0.9)
    _poly(L, [(x + 2, 75), (x + 3, 71), (x + 10, 71), (x + 11, 75)], (20, 14, 10, 255), 0.9)
    # the lowered arm (viewer's left)
    _limb(L, [(x - 10, 36), (x - 14, 47), (x - 13, 55)], 5.0, NAVY)
    _disc(L, x - 13, 56.5, 2.6, SKIN, 0.9)
    # jacket
    _poly(L, [(x - 11, 33), (x + 11, 33), (x + 13, 60), (x - 13, 60)], NAVY)
    L.polygon([(x - 9.5, 34.5), (x - 4, 34.5), (x - 7, 58.5), (x - 11.5, 58.5)], fill=NAVY_LIGHT)
    # lapels, shirt and tie
    L.polygon([(x - 4, 33.5), (x + 4, 33.5), (x, 42)], fill=(250, 250, 246, 255))
    L.polygon([(x - 1.2, 35), (x + 1.2, 35), (x + 1.6, 42), (x, 44), (x - 1.6, 42)], fill=(170, 30, 36, 255))
    L.line([(x - 4, 33.5), (x, 42), (x + 4, 33.5)], fill=OUTLINE, width=0.8)
    for by in (46, 51, 56):
        L.ellipse((x + 1.6, by - 1.1, x + 3.8, by + 1.1), fill=GOLD)
    L.line([(x - 13, 60), (x + 13, 60)], fill=OUTLINE, width=1.0)
    # the raised arm
    sx, sy = x + 10, 36
    hx, hy = raise_to
    ex, ey = (sx + hx) / 2 + 5, (sy + hy) / 2 + 3
    _limb(L, [(sx, sy), (ex, ey), (hx, hy)], 5.0, NAVY)
    _disc(L, hx, hy, 2.8, SKIN, 0.9)
    # head, ears and face
    hcx, hcy = x, 22
    _disc(L, hcx - 8.6, hcy + 1, 2.2, SKIN_SHADE, 0.9)
    _disc(L, hcx + 8.6, hcy + 1, 2.2, SKIN_SHADE, 0.9)
    _disc(L, hcx, hcy, 9.0, SKIN)
    L.ellipse((hcx - 4.2, hcy - 0.5, hcx - 1.8, hcy + 2.2), fill=OUTLINE)
    L.ellipse((hcx + 1.8, hcy - 0.5, hcx + 4.2, hcy + 2.2), fill=OUTLINE)
    L.ellipse((hcx - 3.5, hcy - 0.2, hcx - 2.7, hcy + 0.7), fill=(255, 255, 255, 255))
    L.ellipse((hcx + 2.5, hcy - 0.2, hcx + 3.3, hcy + 0.7), fill=(255, 255, 255, 255))
    L.arc((hcx - 3, hcy + 2.5, hcx + 3, hcy + 6.5), 25, 155, fill=OUTLINE, width=1.0)
    # peaked cap with a gold band
    _poly(L, [(hcx - 9.5, hcy - 5), (hcx - 8, hcy - 13), (hcx + 8, hcy - 13), (hcx + 9.5, hcy - 5)], NAVY)
    L.rect((hcx - 9, hcy - 8, hcx + 9, hcy - 6), fill=GOLD)
    _poly(L, [(hcx - 10.5, hcy - 5.5), (hcx + 10.5, hcy - 5.5), (hcx + 7, hcy - 2.5), (hcx - 7, hcy - 2.5)],
          (20, 24, 40, 255), 0.9)
    _disc(L, hcx, hcy - 10, 1.6, GOLD, 0.7)


def notice(matte):
    """8216, 74 x 78: the guide with a round blue information sign."""
    w, h = 74, 78
    L = Layer(w, h)
    cx, cy, r = 55.0, 19.0, 13.5
    hand = (50.0, 40.0)
    _limb(L, [(cx - 1.5, cy + r - 1), hand], 2.2, (120, 84, 40, 255))  # the staff
    _guide(L, 25.0, hand)
    _disc(L, cx, cy, r, (250, 250, 250, 255), 1.2)
    L.ellipse((cx - r + 2.3, cy - r + 2.3, cx + r - 2.3, cy + r - 2.3), fill=(24, 92, 196, 255))
    L.ellipse((cx - r + 3.5, cy - r + 3.0, cx + r - 5, cy + 1), fill=(60, 130, 222, 255))
    L.ellipse((cx - r + 2.3, cy - 3, cx + r - 2.3, cy + r - 2.3), fill=(24, 92, 196, 255))
    img = L.reduce()
    # the letter, at its final size
    f = font("DejaVuSerif-Bold", 19)
    tw = text_width(f, "i")
    m = text_mask((w, h), "i", f, (int(round(cx - tw / 2.0)), int(cy + 7)))
    paint_mask(img, m, (255, 255, 255))
    return finish_keyed(img, matte)


def warning(matte):
    """8217, 63 x 78: the guide with a red and yellow warning triangle."""
    w, h = 63, 78
    L = Layer(w, h)
    cx, top, side = 46.5, 2.0, 30.0
    ht = side * math.sqrt(3) / 2
    hand = (43.0, 42.0)
    _limb(L, [(cx - 1.5, top + ht - 1), hand], 2.2, (120, 84, 40, 255))
    _guide(L, 20.0, hand)
    tri = [(cx, top), (cx + side / 2, top + ht), (cx - side / 2, top + ht)]
    _poly(L, tri, (210, 30, 30, 255), 1.2)
    inset = 4.2
    tri2 = [(cx, top + inset * 1.9), (cx + side / 2 - inset * 1.65, top + ht - inset),
            (cx - side / 2 + inset * 1.65, top + ht - inset)]
    L.polygon(tri2, fill=(255, 214, 40, 255))
    # the exclamation mark as shapes, so it sits exactly in the triangle
    ex = cx
    L.polygon([(ex - 1.9, top + 10.5), (ex + 1.9, top + 10.5), (ex + 1.1, top + 19.5), (ex - 1.1, top + 19.5)],
              fill=(20, 16, 12, 255))
    L.ellipse((ex - 1.6, top + 20.6, ex + 1.6, top + 23.8), fill=(20, 16, 12, 255))
    return finish_keyed(L.reduce(), matte)
