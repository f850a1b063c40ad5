#!/usr/bin/env python3
"""Draws Tralmira's icon, a hamburger, and writes it in the formats the
window, the desktop and the installers take:

  tralmira.png          32 x 32, 256 colours (the window's icon)
  tralmira-64.png       64 x 64, 256 colours (icon theme)
  tralmira-128.png     128 x 128, 256 colours (icon theme, software centres)
  tralmira.ico          32 x 32, 8 bits per pixel (the Windows executable)
  tralmira.icns         32 and 128 (the macOS bundle)

Every size is drawn from the shapes below, not scaled from another size.
Only the Python standard library is used; run it from any folder."""

import math
import os
import struct
import zlib

TRANSPARENT = 0
OUTLINE, BUN, BUN_SHADE, BUN_LIGHT, SEED, LETTUCE, CHEESE, PATTY, PATTY_LIGHT = range(1, 10)

# The palette holds 256 entries, as a 256-colour image does; the drawing
# uses the first ten.
COLOURS = [
    (0, 0, 0),         # transparent
    (72, 36, 12),      # outline
    (214, 144, 56),    # bun
    (178, 106, 36),    # bun, shaded underside
    (240, 186, 104),   # bun, highlight
    (252, 244, 214),   # sesame seed
    (64, 172, 44),     # lettuce
    (252, 204, 32),    # cheese
    (112, 56, 26),     # patty
    (150, 84, 44),     # patty, grill light
]
PALETTE = COLOURS + [(0, 0, 0)] * (256 - len(COLOURS))

SEEDS = [(10, 8.6), (15, 6.6), (20.5, 8), (13, 11), (18.5, 11.2), (24, 11), (7.5, 11.6)]


def shape_at(x, y):
    """The colour index at a point of the 32-unit drawing grid."""
    # Top bun: a dome with seeds and a highlight on its upper left.
    if y <= 14 and ((x - 16) / 14) ** 2 + ((y - 14) / 9.5) ** 2 <= 1:
        for sx, sy in SEEDS:
            if ((x - sx) / 1.3) ** 2 + ((y - sy) / 0.7) ** 2 <= 1:
                return SEED
        if ((x - 11) / 5) ** 2 + ((y - 8) / 3) ** 2 <= 1 and y < 8.5:
            return BUN_LIGHT
        return BUN
    # Lettuce with a wavy lower edge.
    if 14 <= y <= 16.2 + 0.9 * math.sin(x * 1.4) and 1.5 <= x <= 30.5:
        return LETTUCE
    # Cheese, with two drips.
    if 16 <= y <= 18 and 3 <= x <= 29:
        return CHEESE
    if 18 <= y <= 20 and (abs(x - 9) <= (20 - y) * 0.8 or abs(x - 22) <= (20 - y) * 0.8):
        return CHEESE
    # The patty, its ends rounded, with a line of grill light.
    if 18 <= y <= 22.5 and rounded(x, y, 3, 29, 18, 22.5):
        return PATTY_LIGHT if abs(y - 19.6) < 0.45 and 6 <= x <= 26 else PATTY
    # Bottom bun, shaded below.
    if 22.5 <= y <= 27.5 and rounded(x, y, 3, 29, 22.5, 27.5):
        return BUN_SHADE if y > 25.5 else BUN
    return TRANSPARENT


def rounded(x, y, left, right, top, bottom):
    radius = (bottom - top) / 2
    cy = (top + bottom) / 2
    if x < left + radius:
        return (x - left - radius) ** 2 + (y - cy) ** 2 <= radius ** 2
    if x > right - radius:
        return (x - right + radius) ** 2 + (y - cy) ** 2 <= radius ** 2
    return left <= x <= right


def draw(size):
    """Rows of palette indices, top row first, with a one-pixel outline."""
    scale = size / 32
    pixels = [[shape_at((col + 0.5) / scale, (row + 0.5) / scale) for col in range(size)]
              for row in range(size)]
    outlined = [row[:] for row in pixels]
    for row in range(size):
        for col in range(size):
            if pixels[row][col] == TRANSPARENT:
                continue
            for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                r, c = row + dr, col + dc
                if not (0 <= r < size and 0 <= c < size) or pixels[r][c] == TRANSPARENT:
                    outlined[row][col] = OUTLINE
                    break
    return outlined


def png(pixels):
    size = len(pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)  # 8-bit palette
    palette = b"".join(bytes(c) for c in PALETTE)
    alpha = bytes([0])  # index 0 is transparent, the rest opaque
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
            + chunk(b"tRNS", alpha) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(pixels):
    size = len(pixels)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    colour_rows = b"".join(bytes(row) for row in reversed(pixels))  # bottom-up
    mask_stride = ((size + 31) // 32) * 4
    mask_rows = b""
    for row in reversed(pixels):
        bits = 0
        for col, index in enumerate(row):
            if index == TRANSPARENT:
                bits |= 1 << (mask_stride * 8 - 1 - col)
        mask_rows += bits.to_bytes(mask_stride, "big")
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0,
                       len(colour_rows) + len(mask_rows), 0, 0, 256, 0)
    image = info + palette + colour_rows + mask_rows
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def icns(pngs):
    body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in pngs)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    drawn = {size: draw(size) for size in (32, 64, 128)}
    files = {
        "tralmira.png": png(drawn[32]),
        "tralmira-64.png": png(drawn[64]),
        "tralmira-128.png": png(drawn[128]),
        "tralmira.ico": ico(drawn[32]),
        "tralmira.icns": icns([(b"icp5", png(drawn[32])), (b"ic07", png(drawn[128]))]),
    }
    for name, data in files.items():
        with open(os.path.join(here, name), "wb") as out:
            out.write(data)
        print(f"wrote {name} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
