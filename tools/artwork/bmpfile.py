"""Writers for the picture formats of the module: uncompressed Windows BMP,
icon (.ico) and cursor (.cur) files.

Everything is written byte by byte with struct, so the output depends only
on the pixels: no time stamps, no library defaults.
"""
import struct

_PIXELS_PER_METRE = 2835  # 72 dots per inch


def _rows_bgr(img):
    """Rows of an RGB image, bottom row first, as BGR bytes padded to 4."""
    w, h = img.size
    data = img.convert("RGB").tobytes()
    stride = (w * 3 + 3) & ~3
    pad = b"\0" * (stride - w * 3)
    rows = []
    for y in range(h - 1, -1, -1):
        row = data[y * w * 3:(y + 1) * w * 3]
        bgr = bytearray(row)
        bgr[0::3], bgr[2::3] = row[2::3], row[0::3]
        rows.append(bytes(bgr) + pad)
    return b"".join(rows), stride


def bmp_bytes(img):
    """A 24-bit bottom-up BMP with a BITMAPINFOHEADER."""
    w, h = img.size
    pixels, stride = _rows_bgr(img)
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, stride * h,
                       _PIXELS_PER_METRE, _PIXELS_PER_METRE, 0, 0)
    return header + info + pixels


def _and_mask(alpha, w, h):
    """1-bit mask rows, bottom-up, padded to 32 bits: 1 where transparent."""
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if alpha[y * w + x] < 128:
                row[x >> 3] |= 0x80 >> (x & 7)
        out += row
    return bytes(out)


def _icon_image_32(img):
    """One 32-bit icon image: BITMAPINFOHEADER, BGRA rows, AND mask."""
    rgba = img.convert("RGBA")
    w, h = rgba.size
    data = rgba.tobytes()
    alpha = data[3::4]
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = data[(y * w + x) * 4:(y * w + x) * 4 + 4]
            if a == 0:
                r = g = b = 0
            xor += bytes((b, g, r, a))
    mask = _and_mask(alpha, w, h)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + mask


def _cursor_image_1(cells):
    """One monochrome cursor image from rows of '.', '#' (black), 'o' (white)."""
    h = len(cells)
    w = len(cells[0])
    stride = ((w + 31) // 32) * 4
    xor = bytearray()
    alpha = []
    for row in cells:
        for ch in row:
            alpha.append(0 if ch == "." else 255)
    for y in range(h - 1, -1, -1):
        bits = bytearray(stride)
        for x, ch in enumerate(cells[y]):
            if ch == "o":
                bits[x >> 3] |= 0x80 >> (x & 7)
        xor += bits
    mask = _and_mask(alpha, w, h)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 1, 0,
                       len(xor) + len(mask), 0, 0, 2, 2)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    return info + palette + bytes(xor) + mask


def _directory(kind, entries):
    """ICONDIR and its entries followed by the images.

    entries: (width, height, colour count, field 1, field 2, image bytes);
    for icons the two fields are planes and bit count, for cursors the hot
    spot x and y.
    """
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    images = b""
    for w, h, colours, f1, f2, data in entries:
        out += struct.pack("<BBBBHHII", w & 0xFF, h & 0xFF, colours, 0,
                           f1, f2, len(data), offset + len(images))
        images += data
    return out + images


def ico_bytes(images):
    """An icon file with one 32-bit image per RGBA picture, smallest first."""
    entries = []
    for img in sorted(images, key=lambda i: i.size[0]):
        w, h = img.size
        entries.append((w, h, 0, 1, 32, _icon_image_32(img)))
    return _directory(1, entries)


def cur_bytes(cells, hotspot):
    """A cursor file with one monochrome image drawn as rows of characters."""
    w, h = len(cells[0]), len(cells)
    return _directory(2, [(w, h, 2, hotspot[0], hotspot[1], _cursor_image_1(cells))])
