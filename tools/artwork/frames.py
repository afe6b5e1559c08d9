"""The three nine-piece picture frames.

Each side of a frame is a moulding: a cross-section (height over the depth
d, from the outer edge inwards) that runs along the side, with a texture or
ornament along its length t that repeats with the length of the edge tile.
A side is first rendered as a strip of S x S samples per pixel, over its
whole depth and one period of its length; lighting comes from the upper
left, so the top and left sides catch the light and the bottom and right
sides lie in shade.  The edge pictures are that strip averaged down.  A
corner takes, sample by sample, the side that is nearer to its own outer
edge (the mitre), looked up in the same strips, so a corner continues each
edge exactly where the edge tile starts.

The inner part of every side is a cream mat with a bevelled edge, on which
the moulding casts a soft shadow.
"""
import math

from PIL import Image

from canvas import clamp, finish_opaque, mix, ramp, smoothstep
from noise import PeriodicNoise, TileNoise, hash32

S = 3  # samples per pixel along each axis

SIDES = {
    # across (outer to inner) and along, in image coordinates
    "left": ((1.0, 0.0), (0.0, 1.0)),
    "right": ((-1.0, 0.0), (0.0, 1.0)),
    "top": ((0.0, 1.0), (1.0, 0.0)),
    "bottom": ((0.0, -1.0), (1.0, 0.0)),
}

_l = (-0.42, -0.70, 0.58)
_n = math.sqrt(sum(v * v for v in _l))
LIGHT = tuple(v / _n for v in _l)
_h = (LIGHT[0], LIGHT[1], LIGHT[2] + 1.0)
_n = math.sqrt(sum(v * v for v in _h))
HALF = tuple(v / _n for v in _h)

MAT = (238, 230, 208)
MAT_CORE = (252, 250, 242)


def _seg(p, a, b):
    """Position of p inside [a, b] as 0..1 (may be outside)."""
    return (p - a) / (b - a)


class Moulding:
    """Base of a frame style: subclasses give height and material."""

    mat = 14          # width of the mat in pixels
    relief = 1.0      # how steep the heights look
    ambient = 0.30    # light that reaches the faces turned away
    name = ""

    def __init__(self, sizes):
        self.depth = {"left": sizes["left"][0], "right": sizes["right"][0],
                      "top": sizes["top"][1], "bottom": sizes["bottom"][1]}
        self.period = {"left": sizes["left"][1], "right": sizes["right"][1],
                       "top": sizes["top"][0], "bottom": sizes["bottom"][0]}
        self.mat_noise = {}

    # ------------------------------------------------------------ profile

    def moulding_width(self, side):
        return self.depth[side] - self.mat

    def p_of(self, side, d):
        """Profile coordinate: 0..1 across the moulding, 1..2 across the mat."""
        wm = self.moulding_width(side)
        if d < wm:
            return d / wm
        return 1.0 + (d - wm) / self.mat

    def height(self, side, p, t, d):
        raise NotImplementedError

    def material(self, side, p, t, d, h):
        """(albedo, specular strength, shininess, ambient occlusion)."""
        raise NotImplementedError

    # ------------------------------------------------------------ mat

    def mat_height(self, side, q):
        """q: pixels from the inner edge of the mat (0 at the canvas)."""
        if q < 2.0:
            return -1.6 * (2.0 - q) / 2.0  # the bevel runs down to the canvas
        return 0.0

    def mat_colour(self, side, d, t, slope_shade):
        wm = self.moulding_width(side)
        q = self.depth[side] - d
        n = self.mat_noise.get(side)
        if n is None:
            n = self.mat_noise[side] = TileNoise(40, self.period[side], 6,
                                                 max(1, round(self.period[side] / 6.0)), 2,
                                                 seed=hash32(77, len(side)))
        grain = n.at(d, t) * 4.0
        base = MAT_CORE if q < 2.0 else MAT
        c = tuple(v + grain for v in base)
        # the moulding's shadow on the mat: long on the lit sides' mats
        # (top and left, shadow falls inwards), short on the others
        into = d - wm
        if side in ("top", "left"):
            sh = 0.42 * math.exp(-into / 3.2)
        else:
            sh = 0.22 * math.exp(-into / 1.1)
        return tuple(v * (1 - sh) * slope_shade for v in c)

    # ------------------------------------------------------------ strips

    def strip(self, side):
        """Colours of one side over depth x one period, S samples per pixel:
        a list of rows by depth sample, each a list over length samples."""
        D = self.depth[side]
        P = self.period[side]
        nd, nt = D * S, P * S
        across, along = SIDES[side]
        wm = self.moulding_width(side)
        hs = []
        for i in range(nd):
            d = (i + 0.5) / S
            row = []
            if d >= wm:
                hm = self.mat_height(side, D - d)
                row = [hm] * nt
            else:
                p = d / wm
                for j in range(nt):
                    t = (j + 0.5) / S
                    row.append(self.height(side, p, t, d))
            hs.append(row)
        out = []
        k = self.relief
        for i in range(nd):
            d = (i + 0.5) / S
            hrow = hs[i]
            hup = hs[i - 1] if i > 0 else hrow
            hdn = hs[i + 1] if i < nd - 1 else hrow
            span = (2.0 if 0 < i < nd - 1 else 1.0) / S
            orow = []
            in_mat = d >= wm
            p = d / wm if not in_mat else 0.0
            for j in range(nt):
                t = (j + 0.5) / S
                gd = (hdn[j] - hup[j]) / span
                gt = (hrow[(j + 1) % nt] - hrow[j - 1]) / (2.0 / S)
                gx = (gd * across[0] + gt * along[0]) * k
                gy = (gd * across[1] + gt * along[1]) * k
                nl = math.sqrt(gx * gx + gy * gy + 1.0)
                nx, ny, nz = -gx / nl, -gy / nl, 1.0 / nl
                diff = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
                if in_mat:
                    shade = 0.42 + 1.0 * diff
                    orow.append(self.mat_colour(side, d, t, shade))
                    continue
                h = hrow[j]
                albedo, ks, shin, ao = self.material(side, p, t, d, h)
                shine = max(0.0, nx * HALF[0] + ny * HALF[1] + nz * HALF[2]) ** shin
                light = (self.ambient + 0.95 * diff) * ao
                tint = self.highlight(albedo)
                c = tuple(a * light + tc * ks * shine for a, tc in zip(albedo, tint))
                orow.append(c)
            out.append(orow)
        return out

    # ------------------------------------------------------------ pieces

    def render(self, sizes):
        """The eight frame pieces as RGB images, by piece name."""
        strips = {side: self.strip(side) for side in SIDES}
        D = self.depth
        P = self.period

        def sample(side, d_idx, t_idx):
            return strips[side][d_idx][t_idx % (P[side] * S)]

        def avg(cs):
            n = len(cs)
            return tuple(sum(c[i] for c in cs) / n for i in range(3))

        pieces = {}
        # edges
        for side in SIDES:
            if side in ("left", "right"):
                w, h = D[side], P[side]
            else:
                w, h = P[side], D[side]
            img = Image.new("RGB", (w, h))
            px = img.load()
            for y in range(h):
                for x in range(w):
                    cs = []
                    for sy in range(S):
                        for sx in range(S):
                            X, Y = x * S + sx, y * S + sy
                            if side == "left":
                                c = sample(side, X, Y)
                            elif side == "right":
                                c = sample(side, D[side] * S - 1 - X, Y)
                            elif side == "top":
                                c = sample(side, Y, X)
                            else:
                                c = sample(side, D[side] * S - 1 - Y, X)
                            cs.append(c)
                    px[x, y] = tuple(int(clamp(round(v))) for v in avg(cs))
            pieces[side] = img
        # corners
        for corner, (vs, hs) in {"top-left": ("left", "top"), "top-right": ("right", "top"),
                                 "bottom-left": ("left", "bottom"),
                                 "bottom-right": ("right", "bottom")}.items():
            w, h = D[vs], D[hs]
            img = Image.new("RGB", (w, h))
            px = img.load()
            for y in range(h):
                for x in range(w):
                    cs = []
                    for sy in range(S):
                        for sx in range(S):
                            X, Y = x * S + sx, y * S + sy
                            # depth sample index of each side, from its outer edge
                            dv = X if vs == "left" else w * S - 1 - X
                            dh = Y if hs == "top" else h * S - 1 - Y
                            pv = self.p_of(vs, (dv + 0.5) / S)
                            ph = self.p_of(hs, (dh + 0.5) / S)
                            # length sample index: the vertical side runs on
                            # from the edge below the top corner (and starts
                            # afresh below the canvas); likewise for the
                            # horizontal side
                            tv = Y - h * S if hs == "top" else Y
                            th = X - w * S if vs == "left" else X
                            if pv < ph:
                                c = sample(vs, dv, tv)
                            else:
                                c = sample(hs, dh, th)
                            if pv < 1.0 and ph < 1.0 and abs(pv - ph) * min(
                                    self.moulding_width(vs), self.moulding_width(hs)) < 0.45:
                                c = tuple(v * 0.72 for v in c)  # the joint of the mitre
                            cs.append(c)
                    px[x, y] = tuple(int(clamp(round(v))) for v in avg(cs))
            pieces[corner] = self.decorate_corner(corner, img)
        return {k: finish_opaque(v) for k, v in pieces.items()}

    def decorate_corner(self, corner, img):
        return img

    def highlight(self, albedo):
        """Colour of the highlights: white on varnish, tinted on metal."""
        return (255.0, 255.0, 255.0)


def metal_highlight(albedo):
    m = max(albedo) or 1.0
    return tuple(80.0 + 190.0 * a / m for a in albedo)


# ==================================================================== wood


class WoodFrame(Moulding):
    """A brown wooden frame: walnut mouldings with a rounded crown, a cove
    and a bead, varnished, with the grain running along each side."""

    mat = 15
    relief = 1.15

    def __init__(self, sizes):
        super().__init__(sizes)
        # the grain: streaks across the depth that run along the side, with a
        # slow wobble and a slow change of tone along it (kept small, so that
        # an edge cut anywhere along its length meets the corner cleanly)
        self.grain = {}
        for i, side in enumerate(SIDES):
            P = self.period[side]
            cw, ct = max(1, round(P / 60.0)), max(1, round(P / 90.0))
            self.grain[side] = (PeriodicNoise(97, 1, hash32(8464, i, 1)),
                                PeriodicNoise(97, 1, hash32(8464, i, 2)),
                                PeriodicNoise(7, cw, hash32(8464, i, 3)),
                                PeriodicNoise(7, ct, hash32(8464, i, 4)), cw, ct)

    def height(self, side, p, t, d):
        if p < 0.07:
            u = _seg(p, 0.0, 0.07)
            return 8.0 * math.sqrt(max(0.0, 1 - (1 - u) ** 2))
        if p < 0.11:
            return 8.0 - 2.5 * math.sin(math.pi * _seg(p, 0.07, 0.11))
        if p < 0.60:
            return 8.0 + 9.0 * math.sin(math.pi * _seg(p, 0.11, 0.60))
        if p < 0.76:
            return 8.0 - 3.2 * math.sin(math.pi * _seg(p, 0.60, 0.76))
        if p < 0.88:
            return 8.0 + 2.4 * math.sin(math.pi * _seg(p, 0.76, 0.88))
        u = _seg(p, 0.88, 1.0)
        return 8.0 * (1 - u) ** 0.55

    def material(self, side, p, t, d, h):
        n1, n2, nw, nt, cw, ct = self.grain[side]
        P = self.period[side]
        u = d + 0.8 * nw.at(d / 12.0, t / P * cw)
        g = n1.at(u / 1.6, 0.0)
        f = n2.at(u / 0.7, 0.0)
        figure = 0.10 * nt.at(d / 15.0, t / P * ct)
        tone = clamp(0.5 + 0.9 * g + 0.3 * f + figure, 0.0, 1.0)
        albedo = ramp([(0.0, (62, 32, 15)), (0.45, (104, 58, 28)), (0.8, (136, 80, 40)),
                       (1.0, (156, 98, 52))], tone)
        # darker stain in the hollows, a worn edge on the outside
        ao = 0.62 + 0.38 * smoothstep(3.0, 12.0, h)
        if p < 0.02:
            ao *= 0.75
        return albedo, 0.18, 22.0, ao


# ==================================================================== gold


class GoldFrame(Moulding):
    """An ornate gilded frame: a row of pearls on the outer edge, a torus
    of overlapping bay leaves, a cove, a band of small beads and a gilded
    sight edge; old gold, darker (the red bole shows) in the hollows.  Each
    corner carries a shell ornament over the mitre."""

    mat = 14
    relief = 1.0

    def highlight(self, albedo):
        return metal_highlight(albedo)

    def __init__(self, sizes):
        super().__init__(sizes)
        self.counts = {}
        for side in SIDES:
            P = self.period[side]
            self.counts[side] = (max(1, round(P / 5.2)), max(1, round(P / 13.0)),
                                 max(1, round(P / 3.8)))
        self.patina = {side: TileNoise(64, self.period[side], 8,
                                       max(1, round(self.period[side] / 12.0)), 3,
                                       seed=hash32(8480, i))
                       for i, side in enumerate(SIDES)}

    @staticmethod
    def _dome(u, v):
        r = 1.0 - u * u - v * v
        return math.sqrt(r) if r > 0 else 0.0

    def _leaves(self, p, t, side):
        """Bay leaves lying along the torus, alternately tilted."""
        P = self.period[side]
        n = self.counts[side][1]
        ph = t / P * n
        k = math.floor(ph)
        f = ph - k
        v = _seg(p, 0.14, 0.58) * 2.0 - 1.0  # -1..1 across the torus
        best = 0.0
        for kk, ff in ((k, f), (k - 1, f + 1.0)):
            tilt = 0.45 if kk % 2 == 0 else -0.45
            # leaf axis runs along the length, slanted across
            a = ff * 1.05 - 0.05               # 0 at its stem, 1 at its tip
            if a < 0.0 or a > 1.0:
                continue
            centre = tilt * (a - 0.5)
            width = 0.62 * math.sin(math.pi * a) ** 0.75
            if width <= 0:
                continue
            vv = (v - centre) / width
            if abs(vv) >= 1.0:
                continue
            hgt = (1 - vv * vv) ** 0.6 * (0.55 + 0.45 * math.sin(math.pi * a))
            hgt -= 0.35 * math.exp(-(vv * 8) ** 2) * math.sin(math.pi * a)  # the vein
            best = max(best, hgt + 0.15 * (1 - a))
        return best

    def height(self, side, p, t, d):
        P = self.period[side]
        pearls, _, beads = self.counts[side]
        if p < 0.10:
            u = _seg(p, 0.0, 0.10)
            base = 5.0 * math.sqrt(max(0.0, 1 - (1 - min(1.0, u * 2.5)) ** 2))
            ph = t / P * pearls
            f = ph - math.floor(ph)
            pearl = self._dome((f - 0.5) / 0.46, (u - 0.6) / 0.42)
            return base + 3.0 * pearl
        if p < 0.14:
            return 5.0 - 1.5 * math.sin(math.pi * _seg(p, 0.10, 0.14))
        if p < 0.58:
            torus = 5.0 + 9.0 * math.sin(math.pi * _seg(p, 0.14, 0.58))
            return torus + 3.2 * self._leaves(p, t, side)
        if p < 0.70:
            return 5.0 - 3.0 * math.sin(math.pi * _seg(p, 0.58, 0.70))
        if p < 0.80:
            u = _seg(p, 0.70, 0.80)
            ph = t / P * beads
            f = ph - math.floor(ph)
            return 5.0 + 2.2 * self._dome((f - 0.5) / 0.48, (u - 0.5) / 0.5)
        if p < 0.90:
            return 5.0 + 0.6 * math.sin(math.pi * _seg(p, 0.80, 0.90))
        u = _seg(p, 0.90, 1.0)
        return 5.0 + 1.5 * math.sin(math.pi * min(1.0, u * 1.6)) - 5.0 * smoothstep(0.55, 1.0, u)

    def material(self, side, p, t, d, h):
        n = self.patina[side].at(d, t)
        gold = ramp([(0.0, (150, 104, 40)), (0.5, (206, 160, 62)), (1.0, (232, 192, 96))],
                    clamp(0.55 + 0.6 * n, 0.0, 1.0))
        bole = (120, 52, 30)
        hollow = 1.0 - smoothstep(3.0, 7.5, h)
        albedo = mix(gold, bole, 0.55 * hollow)
        ao = 0.55 + 0.45 * smoothstep(1.5, 9.0, h)
        return albedo, 0.50, 14.0, ao

    def decorate_corner(self, corner, img):
        """A scallop shell over the mitre at the crest of the torus, its ribs
        fanning out towards the outer corner, with a round boss at its hinge."""
        w, h = img.size
        vs = "left" if "left" in corner else "right"
        hs = "top" if "top" in corner else "bottom"
        sx = 1 if vs == "left" else -1
        sy = 1 if hs == "top" else -1
        p0 = 0.46
        hx = p0 * self.moulding_width(vs)
        hy = p0 * self.moulding_width(hs)
        ox = hx if sx == 1 else w - hx
        oy = hy if sy == 1 else h - hy
        R, ribs, spread = 19.0, 7, 1.1

        def shell(X, Y):
            """Height of the shell above the moulding at (X, Y); 0 outside."""
            dx, dy = (X - ox) * sx, (Y - oy) * sy
            u = -(dx + dy) / math.sqrt(2)   # towards the outer corner
            v = (dx - dy) / math.sqrt(2)
            r = math.hypot(u, v)
            hgt = 0.0
            if u > -2.0:
                a = math.atan2(v, u + 2.0)
                rr = math.hypot(u + 2.0, v)
                fan = 1.0 - smoothstep(spread - 0.12, spread, abs(a))
                phase = (a / spread * 0.5 + 0.5) * ribs
                scallop = R * (0.93 + 0.07 * abs(math.cos(math.pi * phase)))
                rim = 1.0 - smoothstep(scallop - 1.4, scallop, rr)
                body = math.sqrt(max(0.0, 1.0 - (rr / scallop) ** 2))
                rib = 0.5 + 0.5 * math.cos(2 * math.pi * phase)
                hgt = fan * rim * (4.0 * body + 1.2 * rib * min(1.0, rr / 6.0) * body ** 0.3 + 0.6)
            boss = 4.8
            if r < boss:
                hgt = max(hgt, 4.2 * math.sqrt(1.0 - (r / boss) ** 2) + 1.0)
            return hgt

        px = img.load()
        SS = 3
        e = 0.3
        for y in range(h):
            for x in range(w):
                acc = [0.0, 0.0, 0.0]
                cover = 0.0
                for j in range(SS):
                    for i in range(SS):
                        X = x + (i + 0.5) / SS
                        Y = y + (j + 0.5) / SS
                        hh = shell(X, Y)
                        if hh <= 0.05:
                            continue
                        gx = (shell(X + e, Y) - shell(X - e, Y)) / (2 * e)
                        gy = (shell(X, Y + e) - shell(X, Y - e)) / (2 * e)
                        nl = math.sqrt(gx * gx + gy * gy + 1)
                        nx, ny, nz = -gx / nl, -gy / nl, 1 / nl
                        diff = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
                        shine = max(0.0, nx * HALF[0] + ny * HALF[1] + nz * HALF[2]) ** 14
                        albedo = (210, 164, 64)
                        ao = 0.62 + 0.38 * smoothstep(0.0, 3.0, hh)
                        tint = metal_highlight(albedo)
                        c = [a * (0.30 + 0.95 * diff) * ao + tc * 0.5 * shine for a, tc in zip(albedo, tint)]
                        k = smoothstep(0.05, 0.6, hh)
                        for q in range(3):
                            acc[q] += c[q] * k
                        cover += k
                if cover > 0:
                    t = cover / (SS * SS)
                    old = px[x, y]
                    c = [acc[q] / cover for q in range(3)]
                    px[x, y] = tuple(int(clamp(round(old[q] * (1 - t) + c[q] * t))) for q in range(3))
        return img


# ==================================================================== bronze


class BronzeFrame(Moulding):
    """A dark bronze frame: a square outer edge, a broad reeded slope, a
    rounded torus and a cove, then a gilded half-round lining next to the
    mat.  Dark patinated bronze with a faintly hammered surface."""

    mat = 14
    relief = 1.1
    ambient = 0.50

    def __init__(self, sizes):
        super().__init__(sizes)
        self.hammer = {side: TileNoise(72, self.period[side], 12,
                                       max(1, round(self.period[side] / 6.0)), 2,
                                       seed=hash32(8496, i))
                       for i, side in enumerate(SIDES)}
        # patina: streaks across the depth (brushed along the side) and a
        # fine mottle; nothing that changes slowly along the side, so that
        # an edge cut anywhere meets its corner without a step in tone
        self.patina = {side: (PeriodicNoise(61, 1, hash32(8497, i)),
                              TileNoise(72, self.period[side], 24,
                                        max(1, round(self.period[side] / 4.0)), 2,
                                        seed=hash32(8498, i)))
                       for i, side in enumerate(SIDES)}

    def height(self, side, p, t, d):
        ham = 0.10 * self.hammer[side].at(d, t)
        if p < 0.05:
            u = _seg(p, 0.0, 0.05)
            return 10.0 * min(1.0, u * 1.4) + ham
        if p < 0.45:
            u = _seg(p, 0.05, 0.45)
            reeds = 1.0 * abs(math.sin(math.pi * u * 4.0))
            return 10.0 + 3.0 * u + reeds + ham
        if p < 0.60:
            return 13.0 + 4.0 * math.sin(math.pi * _seg(p, 0.45, 0.60)) + ham
        if p < 0.77:
            u = _seg(p, 0.60, 0.77)
            return 13.0 - 6.0 * (0.5 - 0.5 * math.cos(math.pi * u)) + ham
        if p < 0.80:
            return 7.0 - 2.5 * _seg(p, 0.77, 0.80)
        if p < 0.96:
            return 4.5 + 3.2 * math.sin(math.pi * _seg(p, 0.80, 0.96))
        return 4.5 * (1 - _seg(p, 0.96, 1.0))

    def material(self, side, p, t, d, h):
        if 0.80 <= p < 0.965:
            # the gilded lining
            return (186, 140, 54), 0.45, 16.0, 0.9
        streak, mottle = self.patina[side]
        n = 0.25 * streak.at(d / 2.2, 0.0) + 0.25 * mottle.at(d, t)
        bronze = ramp([(0.0, (28, 21, 14)), (0.5, (52, 39, 24)), (1.0, (74, 56, 34))],
                      clamp(0.5 + 0.5 * n, 0.0, 1.0))
        green = (44, 60, 46)
        hollow = 1.0 - smoothstep(6.0, 12.0, h)
        albedo = mix(bronze, green, 0.55 * hollow)
        ao = 0.85 + 0.15 * smoothstep(5.0, 14.0, h)
        return albedo, 0.62, 16.0, ao

    def highlight(self, albedo):
        # bronze catches the light warm and bright
        if albedo[0] > 150:
            return metal_highlight(albedo)
        return (240.0, 188.0, 124.0)


STYLES = [WoodFrame, GoldFrame, BronzeFrame]


def render_style(style, sizes):
    return STYLES[style](sizes).render(sizes)
