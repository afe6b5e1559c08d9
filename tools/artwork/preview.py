"""The preview sheet docs/artwork.png: each frame style assembled around a
400 x 300 canvas on its wall, the way the show draws it; the configuration
dialog, a message box, the editor's buttons, the notes strip and the hover
preview put together from the pictures as their layouts place them; and
every picture at its own size with its number."""
import math

from PIL import Image, ImageDraw

import catalog
import icons
from canvas import KEY, WHITE, font, mix, ramp

YELLOW = (255, 250, 0)
ORANGE = (255, 150, 20)
SHEET_BG = (44, 44, 48)
LABEL = (200, 200, 196)


# ---------------------------------------------------------------- helpers

def tile(dst, img, box):
    """Tile img over box (left, top, right, bottom) of dst, starting at the
    box's top-left corner; tiles that reach past the box are clipped."""
    x0, y0, x1, y1 = box
    if x1 <= x0 or y1 <= y0:
        return
    region = Image.new("RGB", (x1 - x0, y1 - y0))
    for y in range(0, y1 - y0, img.size[1]):
        for x in range(0, x1 - x0, img.size[0]):
            region.paste(img, (x, y))
    dst.paste(region, (x0, y0))


def keyed(dst, img, xy, key=KEY):
    """Draw img at xy leaving out its key-coloured pixels."""
    mask = Image.new("L", img.size, 255)
    src = img.load()
    m = mask.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            if src[x, y] == key:
                m[x, y] = 0
    dst.paste(img, xy, mask)


def text(dst, xy, s, colour, size=11, name="DejaVuSans", anchor="la"):
    ImageDraw.Draw(dst).text(xy, s, font=font(name, size), fill=colour, anchor=anchor)


def painting(w, h, params, palette, seed_bg):
    """A stand-in for a painting of the show: the density of a strange
    attractor, coloured through a palette."""
    a, b, c, d = params
    counts = [0] * (w * h)
    x = y = 0.1
    n = 220000
    sx, sy = w / (2 * (1 + abs(c)) + 0.2), h / (2 * (1 + abs(d)) + 0.2)
    for i in range(n):
        x, y = math.sin(a * y) + c * math.cos(a * x), math.sin(b * x) + d * math.cos(b * y)
        if i < 20:
            continue
        px = int(w / 2 + x * sx)
        py = int(h / 2 + y * sy)
        if 0 <= px < w and 0 <= py < h:
            counts[py * w + px] += 1
    top = max(counts) or 1
    lt = math.log(1 + top)
    img = Image.new("RGB", (w, h))
    out = img.load()
    for yy in range(h):
        for xx in range(w):
            v = math.log(1 + counts[yy * w + xx]) / lt
            g = 0.08 * (1 - ((xx - w / 2) ** 2 + (yy - h / 2) ** 2) / (w * w / 4 + h * h / 4))
            col = ramp(palette, v ** 0.8)
            bg = mix(seed_bg, (0, 0, 0), 1 - g * 4)
            col = mix(bg, col, min(1.0, v * 3.0))
            out[xx, yy] = tuple(int(max(0, min(255, round(q)))) for q in col)
    return img


PAINTINGS = [
    ((-1.4, 1.6, 1.0, 0.7), [(0.0, (20, 10, 40)), (0.4, (200, 70, 40)), (0.8, (255, 200, 90)), (1.0, (255, 250, 220))],
     (30, 14, 40), "Embers of the Loom", "harmonic attractor"),
    ((1.7, 1.7, 0.6, 1.2), [(0.0, (8, 20, 40)), (0.4, (40, 120, 180)), (0.8, (150, 220, 240)), (1.0, (255, 255, 255))],
     (6, 16, 34), "Winter Current", "Fourier attractor"),
    ((-1.7, 1.3, -0.1, -1.2), [(0.0, (10, 30, 10)), (0.4, (120, 160, 40)), (0.8, (240, 220, 110)), (1.0, (255, 250, 230))],
     (10, 24, 12), "Meadow at Dusk", "pyramid attractor"),
]


LABEL_CARD = (0xF3, 0xEB, 0xD3)
LABEL_SHADOW = (0x1C, 0x16, 0x10)


def framed_wall(pics, style, canvas_img, title, derivation):
    """One wall of the show: the wall tiled from the top-left corner, the
    frame's corners and tiled edges around a 400 x 300 canvas, and the
    caption under the frame in black on its cream label, as the exhibition
    draws them: the label first, its top under the frame, a line of the
    font between the two lines."""
    ids = catalog.frame_ids(style)
    p = {name: pics[pid] for name, pid in ids.items()}
    lw, rw = p["left"].size[0], p["right"].size[0]
    th, bh = p["top"].size[1], p["bottom"].size[1]
    cw, ch = canvas_img.size
    margin = 44
    W = lw + cw + rw + 2 * margin
    H = th + ch + bh + 2 * margin + 22
    img = Image.new("RGB", (W, H))
    tile(img, p["wall"], (0, 0, W, H))
    L, T = margin + lw, margin + th
    R, B = L + cw, T + ch
    f = font("DejaVuSans", 11)
    ascent, descent = f.getmetrics()
    line = ascent + descent
    x, y1 = L - lw + 10, B + bh - 2
    y2 = y1 + max(11, line)
    width = max(int(f.getlength(title)), int(f.getlength(derivation)))
    card = (x - 6, y1 - 3, x + width + 6, y2 + line + 2)
    draw = ImageDraw.Draw(img)
    draw.rectangle((card[0] + 2, card[1] + 2, card[2] + 1, card[3] + 1), fill=LABEL_SHADOW)
    draw.rectangle((card[0], card[1], card[2] - 1, card[3] - 1), fill=LABEL_CARD)
    img.paste(p["top-left"], (L - lw, T - th))
    img.paste(p["top-right"], (R, T - th))
    img.paste(p["bottom-left"], (L - lw, B))
    img.paste(p["bottom-right"], (R, B))
    tile(img, p["top"], (L, T - th, R, T))
    tile(img, p["right"], (R, T, R + rw, B))
    tile(img, p["bottom"], (L, B, R, B + bh))
    tile(img, p["left"], (L - lw, T, L, B))
    img.paste(canvas_img, (L, T))
    text(img, (x, y1), title, (0, 0, 0))
    text(img, (x, y2), derivation, (0, 0, 0))
    return img


# ---------------------------------------------------------------- dialog

TITLES = ["Entire collection", "Random picture", "Embers of the Loom", "Winter Current",
          "Meadow at Dusk", "Salt and Saffron", "The Glass Orchard", "Night Weavers",
          "Copper Rain", "A Quiet Vortex", "Lantern Field", "Blue Cathedral", "Tidal Script",
          "Ash and Amber", "Northern Reed", "The Tin Sun", "Velvet Engine", "Rose Compass",
          "Drift Lines", "Ember Choir", "My painting"]


def radio(img, x, y, checked):
    d = ImageDraw.Draw(img)
    d.ellipse((x, y, x + 11, y + 11), fill=(250, 250, 246), outline=(90, 90, 90))
    d.arc((x, y, x + 11, y + 11), 135, 315, fill=(60, 60, 60))
    if checked:
        d.ellipse((x + 3, y + 3, x + 8, y + 8), fill=(20, 20, 20))


def dialog(pics):
    """The configuration dialog in museum mode, laid out as the framework
    lays it out: header and side tiles, green texture, logo, the painting
    list (3 columns of 132, rows of 16), the control strip, Save and Close."""
    head, side, bg, logo = pics[4098], pics[4099], pics[4097], pics[4100]
    header_h = head.size[1]
    rows, cols, row_h, col_w = 7, 3, 16, 132
    label_h = 13
    pw, ph = cols * col_w, rows * row_h + label_h + 12
    iw = max(pw + 40, 200)
    pt = header_h + logo.size[1] + 10
    H = pt + max(ph, 50) + pics[4129].size[1] + 2 + 10
    W = max(iw, logo.size[0] + 10, head.size[0] + 200)
    img = Image.new("RGB", (W, H))
    hx = (W - head.size[0]) // 2
    img.paste(head, (hx, 0))
    x = hx - side.size[0]
    while x >= -side.size[0]:
        img.paste(side, (x, 0))
        x -= side.size[0]
    x = hx + head.size[0]
    while x <= W:
        img.paste(side, (x, 0))
        x += side.size[0]
    tile(img, bg, (0, header_h, W, H))
    keyed(img, logo, ((W - logo.size[0]) // 2, header_h + 5))
    # the painting list
    px0 = (W - iw) // 2 + 20
    text(img, (px0 + pw // 2, pt), "Welcome to Standard edition of the museum of Tilbex!",
         YELLOW, anchor="ma")
    for i, title in enumerate(TITLES):
        c, r = divmod(i, rows)
        x, y = px0 + c * col_w, pt + label_h + r * row_h
        if title == "Velvet Engine":
            keyed(img, pics[4101], (x + 1, y + (row_h - 12 - 2) // 2), key=WHITE)
            text(img, (x + 12 + 6, y + 1), title, (190, 190, 0))
            continue
        radio(img, x + 1, y + 2, title == "Winter Current")
        text(img, (x + 17, y + 1), title, ORANGE if i < 2 else YELLOW)
    # Save and Close, right-aligned at the bottom
    bh = pics[4129].size[1] + 2
    close_x = W - (pics[4128].size[0] + 2) - 5
    save_x = close_x - (pics[4129].size[0] + 2) - 5
    keyed(img, pics[4128], (close_x, H - bh - 5))
    keyed(img, pics[4129], (save_x, H - bh - 5))
    # the control strip: About and Create, the two switches centred
    sy = H - bh - 10
    keyed(img, pics[8209], (5, sy + 5))
    keyed(img, pics[8210], (pics[8209].size[0] + 2 + 10, sy + 5))
    lamp_w = max(pics[8205].size[0], pics[8206].size[0]) + 5
    b = lamp_w + max(pics[8208].size[0], pics[8207].size[0]) + 1
    sx = (W - b) // 2
    keyed(img, pics[8205], (sx, sy))
    keyed(img, pics[8208], (sx + lamp_w, sy))
    keyed(img, pics[8206], (sx, sy + 19))
    keyed(img, pics[8207], (sx + lamp_w, sy + 19))
    return img


def message_box(pics, figure, buttons_, lines):
    """A message box: the figure on the left, the text, the buttons at the
    bottom right, all on the green texture."""
    fig = pics[figure]
    tw, th = 210, 39
    cw = tw + fig.size[0] + 10
    bh = max(pics[b].size[1] + 2 for b in buttons_)
    chh = max(th + 10, fig.size[1], th + bh + 10)
    img = Image.new("RGB", (cw, chh))
    tile(img, pics[4097], (0, 0, cw, chh))
    keyed(img, fig, (0, 0))
    for i, line in enumerate(lines):
        text(img, (fig.size[0] + 5, 5 + 13 * i), line, YELLOW)
    x = cw - 5
    for b in reversed(buttons_):
        x -= pics[b].size[0] + 2
        keyed(img, pics[b], (x, chh - bh))
        if len(buttons_) == 1:
            break
    return img


def editor_row(pics):
    """The editor's buttons as its layout puts them under the picture and
    under the script (normal size: picture 280, script 350)."""
    W, H = 640, 28
    img = Image.new("RGB", (W, H))
    tile(img, pics[4097], (0, 0, W, H))
    play = [8224, 8225, 8226, 8227, 8228]
    c = sum(pics[i].size[0] + 2 for i in play)
    x = (280 - c) // 2
    for i in play:
        keyed(img, pics[i], (x, 4))
        x += pics[i].size[0] + 2
    x = W
    for i in (8231, 8230, 8229):
        x -= pics[i].size[0] + 2
        keyed(img, pics[i], (x, 4))
    keyed(img, pics[8232], (x - 10 - (pics[8232].size[0] + 2), 4))
    return img


def notes_strip(pics):
    W, H = 350, 25
    img = Image.new("RGB", (W, H), (239, 218, 96))
    edge = pics[8233]
    tile(img, edge, (0, H - edge.size[1], W, H)) if H >= edge.size[1] else None
    if H < edge.size[1]:
        for x in range(0, W, edge.size[0]):
            img.paste(edge, (x, H - edge.size[1]))
    text(img, (3, 3), "Error in line 3: unknown word attractr", (0, 0, 0))
    return img


def hover_card(pics, thumb):
    """The hover preview: the thumbnail on black, the yellow card with the
    painting's title, derivation and notes."""
    W, H = 330, 160
    img = Image.new("RGB", (W, H), (0, 0, 0))
    card = pics[8219]
    for y in range(0, H, card.size[1]):
        img.paste(card, (160, y))
    ImageDraw.Draw(img).rectangle((160 + card.size[0], 0, W, H), fill=(234, 205, 40))
    img.paste(thumb.resize((150, 150), Image.LANCZOS), (5, 5))
    ImageDraw.Draw(img).rectangle((0, 0, W - 1, H - 1), outline=(0, 0, 0))
    text(img, (165, 5), "Winter Current", (0, 0, 0))
    text(img, (165, 18), "Fourier attractor", (0, 0, 0))
    for i, line in enumerate(["Cold water turning under", "the ice, in slow blue", "loops."]):
        text(img, (165, 36 + 13 * i), line, (0, 0, 0))
    return img


# ---------------------------------------------------------------- sheet

def sheet(pics, width):
    """Every picture that is not a frame piece, at its own size, with its
    number; keyed pictures on the dialog's green, the rest as they are."""
    items = [(pid, name, key) for pid, name, w, h, key, _ in catalog.all_pictures()
             if not name.startswith("frame-")]
    pad = 10
    x, y, row_h = pad, pad + 16, 0
    places = []
    for pid, name, key in items:
        w, h = pics[pid].size
        if x + w + pad > width:
            x = pad
            y += row_h + 22
            row_h = 0
        places.append((pid, key, x, y))
        x += max(w, 34) + 14
        row_h = max(row_h, h)
    extra_y = y + row_h + 22
    H = extra_y + 32 + 24
    img = Image.new("RGB", (width, H), SHEET_BG)
    text(img, (pad, 4), "Every picture at its own size (keyed ones shown on the dialog's green)", LABEL)
    for pid, key, x, y in places:
        pic = pics[pid]
        w, h = pic.size
        if key:
            tile(img, pics[4097], (x, y, x + w, y + h))
            keyed(img, pic, (x, y), key=WHITE if key == catalog.WHITE_KEY else KEY)
        else:
            img.paste(pic, (x, y))
        text(img, (x, y + h + 3), str(pid), LABEL, size=9)
    # icon and cursor
    x = pad
    for size in (16, 32):
        ic = icons.icon(size)
        back = Image.new("RGBA", ic.size, (200, 200, 200, 255))
        back.alpha_composite(ic)
        img.paste(back.convert("RGB"), (x, extra_y + (32 - size)))
        x += size + 8
    text(img, (pad, extra_y + 35), "icon 100", LABEL, size=9)
    cur = Image.new("RGB", (32, 32), (200, 200, 200))
    c = cur.load()
    for yy, row in enumerate(icons.cursor_cells()):
        for xx, ch in enumerate(row):
            if ch == "#":
                c[xx, yy] = (0, 0, 0)
            elif ch == "o":
                c[xx, yy] = (255, 255, 255)
    img.paste(cur, (x + 20, extra_y))
    text(img, (x + 20, extra_y + 35), "cursor 7936", LABEL, size=9)
    return img


def frame_pieces(pics, width):
    """The nine pieces of each frame style side by side, with their numbers."""
    pad = 10
    rows = []
    for style in range(3):
        ids = catalog.frame_ids(style)
        items = [ids[n] for n in catalog.FRAME_PIECES]
        rows.append((style, items, max(pics[i].size[1] for i in items)))
    H = sum(r[2] + 40 for r in rows) + pad
    img = Image.new("RGB", (width, H), SHEET_BG)
    y = pad
    for style, items, rh in rows:
        first = catalog.FRAME_STYLES[style][0]
        text(img, (pad, y), "Frame style %d (%d to %d): %s" % (style, first, first + 8,
             catalog.FRAME_MEANING[catalog.FRAME_STYLES[style][6]]), LABEL)
        x = pad
        for pid in items:
            pic = pics[pid]
            img.paste(pic, (x, y + 16))
            text(img, (x, y + 16 + pic.size[1] + 3), str(pid), LABEL, size=9)
            x += pic.size[0] + 12
        y += rh + 40
    return img


# ---------------------------------------------------------------- page

def compose(pics, matte):
    canvases = [painting(400, 300, prm, pal, bg) for prm, pal, bg, _, _ in PAINTINGS]
    scenes = [framed_wall(pics, s, canvases[s], PAINTINGS[s][3], PAINTINGS[s][4]) for s in range(3)]
    dlg = dialog(pics)
    info = message_box(pics, 8216, [4130], ["DirectX option improves video",
                                            "performance. It makes the",
                                            "animation to show smoother."])
    quest = message_box(pics, 8217, [4131, 4132], ["Couldn't save it, try again?"])
    row = editor_row(pics)
    notes = notes_strip(pics)
    card = hover_card(pics, canvases[1])
    gap = 16
    W = scenes[0].size[0] + scenes[1].size[0] + 3 * gap
    inner = W - 2 * gap
    sh = sheet(pics, inner)
    fp = frame_pieces(pics, inner)
    right_x = 2 * gap + scenes[2].size[0]
    right_w = W - gap - right_x
    boxes_h = max(info.size[1], quest.size[1])
    mid_h = max(scenes[2].size[1], dlg.size[1] + gap + boxes_h + gap + card.size[1])
    low_h = max(row.size[1], notes.size[1])
    H = (gap + max(scenes[0].size[1], scenes[1].size[1]) + gap + mid_h + gap + low_h + gap
         + sh.size[1] + fp.size[1] + gap)
    page = Image.new("RGB", (W, H), SHEET_BG)
    y = gap
    page.paste(scenes[0], (gap, y))
    page.paste(scenes[1], (2 * gap + scenes[0].size[0], y))
    y += max(scenes[0].size[1], scenes[1].size[1]) + gap
    page.paste(scenes[2], (gap, y))
    page.paste(dlg, (right_x + (right_w - dlg.size[0]) // 2, y))
    yy = y + dlg.size[1] + gap
    page.paste(info, (right_x, yy))
    page.paste(quest, (W - gap - quest.size[0], yy))
    yy += boxes_h + gap
    page.paste(card, (right_x + (right_w - card.size[0]) // 2, yy))
    y += mid_h + gap
    page.paste(row, (gap, y))
    page.paste(notes, (W - gap - notes.size[0], y))
    y += low_h + gap
    page.paste(sh, (gap, y))
    y += sh.size[1]
    page.paste(fp, (gap, y))
    return page


def save_png(img, path):
    img.save(path, format="PNG", optimize=True, compress_level=9)
