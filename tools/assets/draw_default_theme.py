#!/usr/bin/env python3
"""Draws the pictures of the sample theme themes/default (and the copies the scene tests use).

Run: tools/assets/draw_default_theme.py OUTPUT_THEME_DIR
Only the standard library is used; the pictures are plain RGBA PNGs. Their geometry is what
the theme's files and the render tests count on: change both together.
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y from the top; straight (not premultiplied) alpha."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def solid(colour):
    return lambda x, y: colour


def disc(size, colour, border=(255, 255, 255, 255)):
    c = (size - 1) / 2.0
    r = size / 2.0 - 1

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if d > r:
            return (0, 0, 0, 0)
        if d > r - 3:
            return border
        return colour
    return pixel


# Background: a vertical gradient, night blue at the top to teal at the bottom (54 x 96,
# fitted by the perfect-fit scale to the whole screen).
BG_TOP = (20, 30, 80)
BG_BOTTOM = (20, 120, 120)


def background(x, y):
    t = y / 95.0
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(BG_TOP, BG_BOTTOM)) + (255,)


# Dial: 4 x 2 cells of 96 x 96; cell k is an amber disc whose white hand points at k x 45
# degrees clockwise from 12 o'clock. The hand is a bar 8 px wide from the centre to 36 px out.
CELL = 96
DIAL = (230, 160, 40, 255)
HAND = (255, 255, 255, 255)


def dial(x, y):
    k = (y // CELL) * 4 + (x // CELL)
    cx, cy = x % CELL - 47.5, y % CELL - 47.5
    if math.hypot(cx, cy) > 46:
        return (0, 0, 0, 0)
    angle = math.radians(k * 45)
    ux, uy = math.sin(angle), -math.cos(angle)
    along = cx * ux + cy * uy
    across = abs(-cx * uy + cy * ux)
    if 0 <= along <= 36 and across <= 4:
        return HAND
    return DIAL


# Star grid for the composite's RANDOM part: 3 x 1 cells of 64 x 64 in red, green, blue.
STAR_COLOURS = [(220, 60, 60, 255), (60, 200, 90, 255), (70, 110, 230, 255)]


def stars(x, y):
    return disc(64, STAR_COLOURS[x // 64])(x % 64, y)


def main():
    if len(sys.argv) != 2:
        print("usage: draw_default_theme.py OUTPUT_THEME_DIR", file=sys.stderr)
        return 2
    root = sys.argv[1]
    png(os.path.join(root, "bg/background.png"), 54, 96, background)
    png(os.path.join(root, "dial/dial.png"), 4 * CELL, 2 * CELL, dial)
    sky = os.path.join(root, "sky")
    png(os.path.join(sky, "frame.png"), 360, 240, solid((40, 40, 60, 200)))
    png(os.path.join(sky, "sun.png"), 96, 96, disc(96, (250, 210, 60, 255)))
    png(os.path.join(sky, "moon.png"), 96, 96, disc(96, (200, 200, 220, 255)))
    png(os.path.join(sky, "stars.png"), 192, 64, stars)
    for name, colour in [("show", (60, 200, 90, 255)), ("hide", (220, 60, 60, 255)),
                         ("random", (70, 110, 230, 255)), ("goto", (240, 240, 240, 255))]:
        png(os.path.join(sky, "btn_%s.png" % name), 64, 64, solid(colour))
    png(os.path.join(root, "button/button.png"), 160, 80, solid((180, 80, 200, 255)))
    for name, colour in [("mover", (255, 120, 40, 255)), ("spinner", (40, 200, 255, 255)),
                         ("fader", (255, 255, 255, 255)), ("curve", (255, 90, 160, 255)),
                         ("waves", (120, 230, 120, 255))]:
        png(os.path.join(root, name, name + ".png"), 80, 80, solid(colour))
    return 0


if __name__ == "__main__":
    sys.exit(main())
