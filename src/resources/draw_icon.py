#!/usr/bin/env python3
"""Draws the program's icon: an open book under a reading lens.

One drawing, two outputs: the 32 x 32 icon of the window (rows of colour
characters for icon_pixels.inc, in the 16 colours of the window system) and
a larger PNG for the desktop, smoothed by sampling each pixel 4 x 4 times.

    python3 src/resources/draw_icon.py   # rewrites icon_pixels.inc and tomelens.png
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Colour character of the icon table -> RGBA of the PNG.
PALETTE = {
    "w": (255, 255, 255, 255),  # white
    "k": (0, 0, 0, 255),        # black
    "9": (0, 0, 128, 255),      # dark blue
    "1": (40, 70, 200, 255),    # blue
    "8": (128, 128, 128, 255),  # dark gray
    "F": (204, 204, 204, 255),  # pale gray
    "E": (128, 80, 0, 255),     # brown
    "6": (255, 220, 60, 255),   # yellow
    "2": (200, 30, 30, 255),    # red
    ".": (0, 0, 0, 0),          # transparent
}


def page_top(x):
    # The pages dip towards the spine.
    d = min(abs(x - 16.0) / 13.0, 1.0)
    return 5.5 + 2.0 * (1.0 - d * d)


def in_lens(x, y, r):
    return (x - 21.0) ** 2 + (y - 17.5) ** 2 <= r * r


def colour_at(x, y):
    """Colour character of the drawing at (x, y), 0..32 with y downwards."""
    # Handle of the lens, towards the bottom right.
    hx0, hy0, hx1, hy1 = 25.8, 22.3, 30.2, 26.7
    t = ((x - hx0) * (hx1 - hx0) + (y - hy0) * (hy1 - hy0)) / ((hx1 - hx0) ** 2 + (hy1 - hy0) ** 2)
    if 0.0 <= t <= 1.0:
        px, py = hx0 + t * (hx1 - hx0), hy0 + t * (hy1 - hy0)
        if math.hypot(x - px, y - py) <= 1.9:
            return "E" if t > 0.25 else "k"
    # The lens: a black ring round magnified lines of text.
    if in_lens(x, y, 7.4):
        if not in_lens(x, y, 5.8):
            return "k"
        if (x - 18.4) ** 2 + (y - 14.6) ** 2 <= 1.4:
            return "w"
        for line_y in (15.0, 19.0):
            if line_y <= y < line_y + 2.0 and 16.0 <= x <= 26.5:
                return "1" if line_y == 15.0 else "9"
        return "w"
    top = page_top(x)
    # Pages with lines of text.
    if 3.0 <= x <= 29.0 and top <= y <= top + 18.0:
        if 15.5 <= x <= 16.5:
            return "8"
        for start in (10.0, 13.0, 16.0, 19.0, 22.0):
            if start <= y < start + 1.0:
                if 5.0 <= x <= 14.0:
                    return "2" if start == 16.0 else "8"
                if 18.0 <= x <= 27.0:
                    return "8"
        return "w"
    # The cover round the pages.
    if 1.0 <= x <= 31.0 and top - 1.5 <= y <= top + 20.5:
        return "9"
    return "."


def icon_rows():
    rows = []
    for row in range(32):
        rows.append("".join(colour_at(col + 0.5, row + 0.5) for col in range(32)))
    return rows


def png_bytes(size, samples=4):
    raw = bytearray()
    for row in range(size):
        raw.append(0)  # no filter
        for col in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (col + (sx + 0.5) / samples) * 32.0 / size
                    y = (row + (sy + 0.5) / samples) * 32.0 / size
                    r, g, b, a = PALETTE[colour_at(x, y)]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if acc[3]:
                raw += bytes((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], round(alpha)))
            else:
                raw += bytes((0, 0, 0, 0))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    with open(os.path.join(HERE, "icon_pixels.inc"), "w") as out:
        out.write("// Written by draw_icon.py: icon 1, 32 x 32, top row first.\n")
        for row in icon_rows():
            out.write('"%s"\n' % row)
    with open(os.path.join(HERE, "tomelens.png"), "wb") as out:
        out.write(png_bytes(128))


if __name__ == "__main__":
    main()
