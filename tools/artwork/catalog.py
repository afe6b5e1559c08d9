"""Every picture of the module: resource number, file name, size, key colour
and what it shows.  The generator draws exactly these, and the index file
beside the bitmaps is written from this table."""

GREEN_KEY = "green"   # RGB(46, 130, 0) is transparent
WHITE_KEY = "white"   # RGB(255, 255, 255) is transparent
OPAQUE = None

# Sizes marked "chosen" are not fixed by the layouts of the dialog; they are
# picked to fit them: the switch labels sit 19 pixels apart on a control
# strip 39 pixels high (so a label is at most 18 high), and the strip's
# buttons must end before the centred switches in a dialog 435 pixels wide.
PICTURES = [
    # id, name, width, height, key, meaning
    (4097, "green-texture", 150, 150, OPAQUE, "background tile of the dialog and the message boxes"),
    (4098, "header", 235, 102, OPAQUE, "dialog header: sky and grass with the museum's emblem"),
    (4099, "header-side", 130, 102, OPAQUE, "header side tile: sky and grass, continuing the header"),
    (4100, "logo", 213, 50, GREEN_KEY, "the maker's logo"),
    (4101, "marker", 12, 12, WHITE_KEY, "green dot before a disabled painting"),
    (4128, "button-close", 72, 27, GREEN_KEY, "button \"Close\""),
    (4129, "button-save", 72, 27, GREEN_KEY, "button \"Save\""),
    (4130, "button-ok", 72, 27, GREEN_KEY, "button \"Ok\""),
    (4131, "button-yes", 67, 27, GREEN_KEY, "button \"Yes\""),
    (4132, "button-no", 67, 27, GREEN_KEY, "button \"No\""),
    (8203, "loading", 154, 91, OPAQUE, "loading ornament, white on black"),
    (8204, "no-picture", 77, 76, OPAQUE, "\"No picture\" sign: red ring with a cross on black"),
    (8205, "lamp-on", 12, 14, GREEN_KEY, "lit red lamp: the switch is on"),
    (8206, "lamp-off", 12, 14, GREEN_KEY, "unlit lamp: the switch is off"),
    (8207, "label-directx", 74, 16, GREEN_KEY, "switch label \"DirectX\" (size chosen)"),
    (8208, "label-fullscreen", 74, 16, GREEN_KEY, "switch label \"Full Screen\" (size chosen)"),
    (8209, "button-about", 72, 27, GREEN_KEY, "strip button \"About\" (size chosen)"),
    (8210, "button-create", 72, 27, GREEN_KEY, "strip button \"Create\" (size chosen)"),
    (8211, "button-museum", 72, 27, GREEN_KEY, "strip button \"Museum\" (size chosen)"),
    (8216, "figure-notice", 74, 78, GREEN_KEY, "figure of the notice boxes: a guide with an information sign"),
    (8217, "figure-warning", 63, 78, GREEN_KEY, "figure of the warning boxes: a guide with a warning sign"),
    (8219, "preview-card", 170, 50, OPAQUE, "background of the hover preview: a horizontal yellow gradient"),
    (8224, "button-reload", 28, 16, GREEN_KEY, "editor button Reload (symbol)"),
    (8225, "button-rewind", 28, 16, GREEN_KEY, "editor button Rewind (symbol)"),
    (8226, "button-stop", 28, 16, GREEN_KEY, "editor button Stop (symbol)"),
    (8227, "button-play", 28, 16, GREEN_KEY, "editor button Play (symbol)"),
    (8228, "button-step", 28, 16, GREEN_KEY, "editor button Step on (symbol)"),
    (8229, "button-help", 69, 16, GREEN_KEY, "editor button \"Help\""),
    (8230, "button-expose", 69, 16, GREEN_KEY, "editor button \"Expose\""),
    (8231, "button-lose", 69, 16, GREEN_KEY, "editor button \"Lose\""),
    (8232, "button-expand", 28, 16, GREEN_KEY, "editor button Expand (symbol)"),
    (8233, "notes-edge", 60, 28, OPAQUE, "bottom of the notes strip, tiled along it"),
]

# The three picture frames: nine opaque pieces each.
FRAME_PIECES = ["wall", "left", "right", "top", "bottom",
                "top-left", "bottom-left", "top-right", "bottom-right"]
FRAME_STYLES = [
    # first id, wall size, left, right, top, bottom (width x height), name
    (8464, (150, 230), (73, 200), (71, 200), (142, 72), (142, 70), "wood"),
    (8480, (200, 135), (65, 59), (73, 59), (128, 67), (128, 72), "gold"),
    (8496, (85, 85), (69, 184), (72, 184), (230, 70), (230, 73), "bronze"),
]
FRAME_MEANING = {
    "wood": "brown wooden frame on a dark red wall with a diamond pattern",
    "gold": "ornate gold frame on a dark olive wall",
    "bronze": "dark bronze frame with a gold inner lining on a dark green wall",
}


def frame_ids(style):
    """Resource numbers of one style's pieces, by piece name."""
    first = FRAME_STYLES[style][0]
    return {name: first + i for i, name in enumerate(FRAME_PIECES)}


def frame_sizes(style):
    """Sizes of one style's pieces, by piece name; each corner takes the width
    of the side edge and the height of the top or bottom edge it joins."""
    _, wall, left, right, top, bottom, _ = FRAME_STYLES[style]
    return {
        "wall": wall, "left": left, "right": right, "top": top, "bottom": bottom,
        "top-left": (left[0], top[1]), "bottom-left": (left[0], bottom[1]),
        "top-right": (right[0], top[1]), "bottom-right": (right[0], bottom[1]),
    }


def all_pictures():
    """(id, file stem, width, height, key, meaning) for every bitmap."""
    rows = list(PICTURES)
    for s, style in enumerate(FRAME_STYLES):
        ids = frame_ids(s)
        sizes = frame_sizes(s)
        for piece in FRAME_PIECES:
            w, h = sizes[piece]
            what = ("wall tile" if piece == "wall" else piece + (" corner" if "-" in piece else " edge"))
            rows.append((ids[piece], "frame-%s-%s" % (style[6], piece), w, h, OPAQUE,
                         "%s of the %s" % (what, FRAME_MEANING[style[6]])))
    return sorted(rows)


ICON_ID = 100
CURSOR_ID = 7936
