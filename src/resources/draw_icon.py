#!/usr/bin/env python3
"""Draws the program's icon: an open book under a reading lens.

One drawing, three outputs: the 32 x 32 icon of the window (rows of colour
characters for icon_pixels.inc, in the 16 colours of the window system), PNGs
for the desktop at the icon theme's sizes (icons/tomelens-SIZE.png),
smoothed by sampling each pixel 4 x 4 times, and the same shapes as
icons/tomelens.svg for any other size.

    python3 src/resources/draw_icon.py   # rewrites icon_pixels.inc and icons/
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


# Sizes of the desktop icon, in pixels.
PNG_SIZES = (16, 32, 48, 64, 128, 256)


def svg_text():
    """The drawing of colour_at as SVG shapes, in its own 32 x 32 units.

    colour_at decides in the order handle, lens, pages, cover; the shapes are
    painted the other way round, so the first in that order ends on top. The
    page edges are parabolas in x (page_top), which a quadratic Bezier curve
    with its control point at the spine draws exactly.
    """
    def hexa(ch):
        r, g, b, _ = PALETTE[ch]
        return "#%02x%02x%02x" % (r, g, b)

    def curve(y_end, y_mid):
        # The control point of the parabola through (3, y_end), (16, y_mid), (29, y_end).
        return "Q 16 %g 29 %g" % (2 * y_mid - y_end, y_end)

    def back_curve(y_end, y_mid):
        return "Q 16 %g 3 %g" % (2 * y_mid - y_end, y_end)

    edge, mid = page_top(3.0), page_top(16.0)
    cover = ("M 1 %g L 3 %g %s L 31 %g L 31 %g L 29 %g %s L 1 %g Z" %
             (edge - 1.5, edge - 1.5, curve(edge - 1.5, mid - 1.5), edge - 1.5,
              edge + 20.5, edge + 20.5, back_curve(edge + 20.5, mid + 20.5), edge + 20.5))
    pages = ("M 3 %g %s L 29 %g %s Z" %
             (edge, curve(edge, mid), edge + 18.0, back_curve(edge + 18.0, mid + 18.0)))
    shapes = [
        '<path d="%s" fill="%s"/>' % (cover, hexa("9")),
        '<path d="%s" fill="%s"/>' % (pages, hexa("w")),
        '<rect x="15.5" y="%g" width="1" height="18" fill="%s"/>' % (mid, hexa("8")),
    ]
    for start in (10.0, 13.0, 16.0, 19.0, 22.0):
        shapes.append('<rect x="5" y="%g" width="9" height="1" fill="%s"/>' %
                      (start, hexa("2" if start == 16.0 else "8")))
        shapes.append('<rect x="18" y="%g" width="9" height="1" fill="%s"/>' % (start, hexa("8")))
    shapes += [
        '<circle cx="21" cy="17.5" r="5.8" fill="%s"/>' % hexa("w"),
        '<g clip-path="url(#lens)">',
        '  <rect x="16" y="15" width="10.5" height="2" fill="%s"/>' % hexa("1"),
        '  <rect x="16" y="19" width="10.5" height="2" fill="%s"/>' % hexa("9"),
        '</g>',
        '<circle cx="18.4" cy="14.6" r="%.4f" fill="%s"/>' % (math.sqrt(1.4), hexa("w")),
        '<circle cx="21" cy="17.5" r="6.6" fill="none" stroke="%s" stroke-width="1.6"/>' % hexa("k"),
        '<line x1="25.8" y1="22.3" x2="26.9" y2="23.4" stroke="%s" stroke-width="3.8"/>' % hexa("k"),
        '<line x1="26.9" y1="23.4" x2="30.2" y2="26.7" stroke="%s" stroke-width="3.8"/>' % hexa("E"),
    ]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Written by draw_icon.py: an open book under a reading lens. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">\n'
            '<defs><clipPath id="lens"><circle cx="21" cy="17.5" r="5.8"/></clipPath></defs>\n' +
            "".join(line + "\n" for line in shapes) + "</svg>\n")


def main():
    with open(os.path.join(HERE, "icon_pixels.inc"), "w") as out:
        out.write("// Written by draw_icon.py: icon 1, 32 x 32, top row first.\n")
        for row in icon_rows():
            out.write('"%s"\n' % row)
    icons = os.path.join(HERE, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in PNG_SIZES:
        with open(os.path.join(icons, "tomelens-%d.png" % size), "wb") as out:
            out.write(png_bytes(size))
    with open(os.path.join(icons, "tomelens.svg"), "w") as out:
        out.write(svg_text())


if __name__ == "__main__":
    main()
