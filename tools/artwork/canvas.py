"""Drawing helpers shared by all pictures.

Shapes are drawn four times larger and reduced with premultiplied alpha
(smooth edges); text is drawn at its final size with the hinted TrueType
outlines, so it stays crisp.  A picture with a key colour is finished by
blending its soft edges over the colour it will usually stand on (the
matte) and making the rest exactly the key colour; any other pixel that
happens to equal the key colour is nudged by one step.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

KEY = (46, 130, 0)
WHITE = (255, 255, 255)
SS = 4  # supersampling factor for shapes

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def font(name, size):
    path = os.path.join(FONT_DIR, name + ".ttf")
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def clamp(v, lo=0.0, hi=255.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    """Linear mix of two colours (tuples), t from 0 (a) to 1 (b)."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def ramp(stops, t):
    """Colour at t on a list of (position, colour) stops sorted by position."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0.0)
    return stops[-1][1]


def rgb8(c):
    return tuple(int(clamp(round(v))) for v in c[:3])


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = clamp((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


class Layer:
    """An RGBA drawing surface SS times the final size, in final-pixel units."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), fill)
        self.draw = ImageDraw.Draw(self.img)

    @staticmethod
    def _p(points):
        return [(x * SS, y * SS) for x, y in points]

    @staticmethod
    def _box(box):
        x0, y0, x1, y1 = box
        return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]

    def ellipse(self, box, fill=None, outline=None, width=0):
        self.draw.ellipse(self._box(box), fill=fill, outline=outline,
                          width=int(round(width * SS)))

    def rect(self, box, fill):
        self.draw.rectangle(self._box(box), fill=fill)

    def rounded(self, box, radius, fill=None, outline=None, width=0):
        self.draw.rounded_rectangle(self._box(box), radius=radius * SS, fill=fill,
                                    outline=outline, width=int(round(width * SS)))

    def polygon(self, points, fill):
        self.draw.polygon(self._p(points), fill=fill)

    def line(self, points, fill, width):
        self.draw.line(self._p(points), fill=fill, width=max(1, int(round(width * SS))),
                       joint="curve")
        r = width * SS / 2.0
        if r >= 2:
            for x, y in (points[0], points[-1]):
                self.draw.ellipse([x * SS - r, y * SS - r, x * SS + r, y * SS + r], fill=fill)

    def arc(self, box, start, end, fill, width):
        self.draw.arc(self._box(box), start, end, fill=fill, width=int(round(width * SS)))

    def reduce(self):
        """The layer at its final size, edges averaged with premultiplied alpha."""
        return self.img.convert("RGBa").reduce(SS).convert("RGBA")


def over(base, top):
    """Alpha-composite top over base (both RGBA of the same size)."""
    return Image.alpha_composite(base, top)


def per_pixel(w, h, fn, mode="RGB"):
    """An image whose every pixel is fn(x, y) -> colour tuple of floats."""
    img = Image.new(mode, (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            c = fn(x, y)
            px[x, y] = tuple(int(clamp(round(v))) for v in c)
    return img


def nudge(c, key):
    """A colour one step away from the key colour."""
    r, g, b = c
    if (r, g, b) != key:
        return c
    return (r, g + 1, b) if g < 255 else (r, g - 1, b)


def finish_opaque(img, key=KEY):
    """An opaque picture: no pixel may equal the key colour."""
    img = img.convert("RGB")
    px = img.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            if px[x, y] == key:
                px[x, y] = nudge(px[x, y], key)
    return img


def finish_keyed(rgba, matte, key=KEY, threshold=100):
    """A keyed picture from RGBA: soft edges blended over the matte colour,
    pixels below the alpha threshold made exactly the key colour."""
    w, h = rgba.size
    src = rgba.load()
    out = Image.new("RGB", (w, h))
    px = out.load()
    for y in range(h):
        for x in range(w):
            r, g, b, a = src[x, y]
            if a < threshold:
                px[x, y] = key
                continue
            t = a / 255.0
            c = rgb8((r * t + matte[0] * (1 - t), g * t + matte[1] * (1 - t),
                      b * t + matte[2] * (1 - t)))
            px[x, y] = nudge(c, key)
            if key != KEY:
                px[x, y] = nudge(px[x, y], KEY)
    return out


def text_mask(size, text, fnt, xy):
    """An L image of the given size with the text drawn at xy (left, baseline)."""
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).text(xy, text, font=fnt, fill=255, anchor="ls")
    return m


def text_width(fnt, text):
    return int(math.ceil(fnt.getlength(text)))


def paint_mask(rgba, mask, colour, opacity=1.0):
    """Paint colour through an L mask onto an RGBA image, in place (over)."""
    w, h = rgba.size
    layer = Image.new("RGBA", (w, h), tuple(colour) + (0,))
    a = mask.point(lambda v: int(round(v * opacity)))
    layer.putalpha(a)
    rgba.alpha_composite(layer)


def shifted(mask, dx, dy):
    """The mask moved by whole pixels (what leaves the image is lost)."""
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def mean_colour(img):
    w, h = img.size
    data = img.convert("RGB").tobytes()
    n = w * h
    return tuple(sum(data[i::3]) / n for i in range(3))
