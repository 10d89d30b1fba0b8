#!/usr/bin/env python3
"""Draws the pictures of the authoring guide's example themes under docs/examples.

Run: tools/assets/draw_doc_examples.py EXAMPLES_DIR   (the repository's docs/examples folder)
Only the standard library is used; the pictures are committed with the examples. Their sizes and colours are what the examples' files and their
tests count on: change them together.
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
            rows.extend(bytes(int(max(0, min(255, round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage(d, edge=1.0):
    """Antialiased inside test: 1 well inside (d < 0), 0 outside, a ramp over one pixel."""
    return max(0.0, min(1.0, 0.5 - d / edge))

SEA = (20, 60, 110)          # the backdrop of every example: the tests probe against it
FISH = (245, 150, 40)
BUBBLE = (200, 230, 255)
FACE = (235, 235, 225)
HAND = (30, 30, 40)
DIGIT = (250, 210, 80)


def sea(x, y):
    # 720 x 1280, the design size (a background picture is scaled as design units), one
    # colour: a probe tells the backdrop from anything drawn on it.
    return SEA + (255,)


def fish_frames(x, y):
    # 4 frames of 48 x 32 in a row: a fish whose tail beats frame by frame.
    frame, fx = divmod(x, 48)
    cx, cy = 20.0, 16.0
    body = coverage(math.hypot((fx - cx) / 16.0, (y - cy) / 9.0) * 9.0 - 9.0)
    beat = (frame - 1.5) * 2.5
    tail_x = fx - 37.0
    tail = coverage(abs(y - cy - beat * tail_x / 10.0) - (tail_x + 1.0) * 0.8) if 0 <= tail_x <= 10 else 0.0
    eye = coverage(math.hypot(fx - 12.0, y - 13.0) - 2.0)
    a = max(body, tail)
    colour = mix(FISH, HAND, eye)
    return colour + (255 * a,)


def bubble(x, y):
    # 24 x 24: a ring with a lighter rim.
    d = math.hypot(x - 11.5, y - 11.5)
    a = coverage(d - 11.0) * (0.35 + 0.65 * coverage(9.0 - d, 2.0))
    return BUBBLE + (255 * a,)


def face(x, y):
    # 240 x 240: the dial of the clock example.
    d = math.hypot(x - 119.5, y - 119.5)
    return FACE + (255 * coverage(d - 118.0),)


def hand(width, thickness):
    # Points to three o'clock from a pivot near its left end (pCenterX 0.1).
    def draw(x, y):
        inside = coverage(abs(y - (thickness - 1) / 2.0) - thickness / 2.0 + 0.5)
        return HAND + (255 * inside * coverage(x - width + 1.0),)
    return draw


def digits(x, y):
    # 11 cells of 24 x 40 for 0-9 and ':': bars of a seven-segment figure, enough to read.
    cell, cx = divmod(x, 24)
    segments = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg", ":"][cell]
    bars = {"a": (4, 3, 20, 6), "g": (4, 18, 20, 21), "d": (4, 34, 20, 37), "f": (3, 4, 6, 20),
            "b": (18, 4, 21, 20), "e": (3, 20, 6, 36), "c": (18, 20, 21, 36)}
    on = False
    if segments == ":":
        on = math.hypot(cx - 11.5, y - 13) < 3 or math.hypot(cx - 11.5, y - 27) < 3
    for s in segments:
        if s in bars:
            x0, y0, x1, y1 = bars[s]
            on = on or (x0 <= cx <= x1 and y0 <= y <= y1)
    return DIGIT + (255 if on else 0,)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    for theme in ("first-theme", "bubbles", "clock"):
        png(os.path.join(root, theme, "bg", "sea.png"), 720, 1280, sea)
    png(os.path.join(root, "first-theme", "fish", "fish.png"), 192, 32, fish_frames)
    png(os.path.join(root, "bubbles", "bubbles", "bubble.png"), 24, 24, bubble)
    png(os.path.join(root, "clock", "clock", "face.png"), 240, 240, face)
    png(os.path.join(root, "clock", "clock", "hour.png"), 80, 10, hand(80, 10))
    png(os.path.join(root, "clock", "clock", "minute.png"), 110, 6, hand(110, 6))
    png(os.path.join(root, "clock", "clock", "digits.png"), 264, 40, digits)


if __name__ == "__main__":
    main()
