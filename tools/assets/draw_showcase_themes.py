#!/usr/bin/env python3
"""Draws the pictures of the showcase themes themes/aquarium and themes/minimal-clock.

Run: tools/assets/draw_showcase_themes.py THEMES_DIR   (the repository's themes/ folder)
Only the standard library is used; the pictures are plain RGBA PNGs, committed with the
themes. Their sizes are what the themes' description files count on: change both together.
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


# --- aquarium -------------------------------------------------------------------------

WATER_TOP = (30, 110, 170)
WATER_BOTTOM = (8, 30, 70)
SAND = (194, 170, 112)


def water(x, y):
    # 108 x 192, fitted to the screen: deep water, light shafts from the top left, sand below.
    x, y = x / 2.0, y / 2.0
    t = y / 95.0
    colour = mix(WATER_TOP, WATER_BOTTOM, t)
    shaft = max(0.0, math.sin((x + y * 0.35) * 0.35)) ** 6 * (1 - t) * 25
    colour = tuple(c + shaft for c in colour)
    sand_top = 88 + 2 * math.sin(x * 0.3)
    if y >= sand_top:
        colour = mix(SAND, (150, 130, 85), (y - sand_top) / 8.0)
    return colour + (255,)


def fish_frames(body, fin, cell_w=192, cell_h=128, frames=4):
    """A fish facing right in `frames` cells of one row; the tail beats from frame to frame."""
    def pixel(x, y):
        frame, cx = divmod(x, cell_w)
        beat = math.sin(frame / frames * 2 * math.pi)
        # Drawn at half size and scaled up by two: the shapes below are in half-size units.
        cx, y = cx / 2.0, y / 2.0
        ex, ey = cx - 56, y - 32
        # Body: an ellipse 64 x 36.
        d_body = math.hypot(ex / 32.0, ey / 18.0) - 1
        # Tail: a triangle behind the body, its tip moving up and down with the beat.
        tail_x = cx - 8
        tip = ey - beat * 8
        inside_tail = 0 <= tail_x <= 20 and abs(tip) <= (20 - tail_x) * 0.9 + 2
        if d_body < 0:
            a = coverage(d_body * 36)
            stripe = 0.25 if abs(cx - 60) < 4 else 0.0
            shade = 1 - 0.35 * (ey / 18.0 + 1) / 2
            colour = tuple(c * shade * (1 - stripe) + 255 * stripe for c in body)
            if math.hypot(cx - 76, y - 27) < 4:
                colour = (20, 20, 30)
            return colour + (255 * a,)
        if inside_tail:
            return fin + (235,)
        return (0, 0, 0, 0)
    return cell_w * frames, cell_h, pixel


def bubble(x, y):
    # 24 x 24: a thin bright ring with a highlight, mostly clear inside.
    c = 11.5
    d = math.hypot(x - c, y - c)
    ring = coverage(abs(d - 10) - 1.2)
    highlight = coverage(math.hypot(x - 8, y - 8) - 2.5)
    a = max(ring * 220, highlight * 255, coverage(d - 10) * 40)
    return (220, 240, 255, a)


def weed(x, y):
    # 80 x 400: a wavy green blade, rooted at the bottom middle.
    t = 1 - y / 399.0
    centre = 40 + math.sin(t * 5) * 16 * t
    half = 14 * (1 - t) + 3
    a = coverage(abs(x - centre) - half)
    return mix((40, 130, 60), (90, 190, 90), t) + (255 * a,)


# --- minimal clock --------------------------------------------------------------------

def night(x, y):
    # 54 x 96: almost black with a faint warm glow low in the middle.
    glow = math.exp(-(((x - 27) / 30.0) ** 2 + ((y - 70) / 30.0) ** 2)) * 18
    return (14 + glow, 14 + glow * 0.8, 18 + glow * 0.5, 255)


def face(x, y):
    # 480 x 480: a thin ring with twelve hour marks.
    c = 239.5
    dx, dy = x - c, y - c
    d = math.hypot(dx, dy)
    a = coverage(abs(d - 232) - 2) * 200
    angle = math.atan2(dy, dx)
    nearest = round(angle / (math.pi / 6)) * (math.pi / 6)
    off = abs(math.sin(angle - nearest)) * d
    if 196 <= d <= 222 and off < (4 if round(nearest / (math.pi / 6)) % 3 == 0 else 2):
        a = 255
    return (235, 230, 220, a)


def hand(length, thickness, colour, tail=0.15):
    """A hand pointing right; the pivot is at (tail * width, middle)."""
    width = int(length * (1 + tail))
    height = thickness + 4
    pivot = length * tail

    def pixel(x, y):
        d = abs(y - (height - 1) / 2.0) - thickness / 2.0
        end = max(-x, x - (width - 1))
        a = coverage(max(d, end))
        if math.hypot(x - pivot, y - (height - 1) / 2.0) < thickness * 0.9 + 1:
            a = 1
        return colour + (255 * a,)
    return width, height, pixel


SEGMENTS = {  # a b c d e f g, the seven bars of a digit
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digits(x, y, cell_w=48, cell_h=80):
    """Eleven cells: 0 to 9 and ':' — the digit atlas of a clock-number resource."""
    index, cx = divmod(x, cell_w)
    colour = (235, 230, 220)
    w, h, t, m = cell_w, cell_h, 6, 8
    if index == 10:
        on = any(math.hypot(cx - w / 2, y - yy) < 5 for yy in (h * 0.32, h * 0.68))
        return colour + (255 if on else 0,)
    bars = {
        "a": (m, m + t, w - m, m),             # x0, y0(bottom), x1, y1(top) as boxes below
        "g": (m, h / 2 + t / 2, w - m, h / 2 - t / 2),
        "d": (m, h - m, w - m, h - m - t),
    }
    on = False
    segs = SEGMENTS[str(index)]
    for s, (x0, y1, x1, y0) in bars.items():
        if s in segs and x0 <= cx <= x1 and y0 <= y <= y1:
            on = True
    verticals = {"f": (m, m, h / 2), "b": (w - m - t, m, h / 2), "e": (m, h / 2, h - m), "c": (w - m - t, h / 2, h - m)}
    for s, (x0, y0, y1) in verticals.items():
        if s in segs and x0 <= cx <= x0 + t and y0 <= y <= y1:
            on = True
    return colour + (255 if on else 0,)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_showcase_themes.py THEMES_DIR")
    root = sys.argv[1]
    aquarium = os.path.join(root, "aquarium")
    png(os.path.join(aquarium, "bg", "water.png"), 108, 192, water)
    for name, body, fin in (("fish-orange", (255, 140, 40), (255, 190, 90)),
                            ("fish-blue", (60, 160, 230), (130, 210, 255))):
        w, h, pixel = fish_frames(body, fin)
        png(os.path.join(aquarium, name, "fish.png"), w, h, pixel)
    png(os.path.join(aquarium, "bubbles", "bubble.png"), 24, 24, bubble)
    png(os.path.join(aquarium, "weed", "weed.png"), 80, 400, weed)

    clock = os.path.join(root, "minimal-clock")
    png(os.path.join(clock, "bg", "night.png"), 54, 96, night)
    png(os.path.join(clock, "clock", "face.png"), 480, 480, face)
    for name, length, thickness, colour in (("hour", 130, 12, (235, 230, 220)),
                                            ("minute", 190, 8, (235, 230, 220)),
                                            ("second", 210, 3, (230, 120, 60))):
        w, h, pixel = hand(length, thickness, colour)
        png(os.path.join(clock, "clock", name + ".png"), w, h, pixel)
    png(os.path.join(clock, "clock", "digits.png"), 48 * 11, 80, digits)


if __name__ == "__main__":
    main()
