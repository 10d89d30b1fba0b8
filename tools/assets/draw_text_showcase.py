#!/usr/bin/env python3
"""Writes the sample theme themes/text-showcase: one animated text decoration per label style,
stacked down a dark backdrop, each naming its style in Latin and Chinese text.

Run: tools/assets/draw_text_showcase.py [REPO_ROOT]
Only the standard library is used. The label masks themselves are packaged pictures ("lwp/...",
drawn at build time by tools/assets); the theme only brings its backdrop.
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 270, 480
TOP, BOTTOM = (12, 14, 40), (40, 20, 60)

# Style name as themes write it, the text shown in that style, and its place from the top. The
# bobbing label rises 60 points and the rocking one turns 35 degrees: they get room around them.
STYLES = [
    ("colorChange", "colorChange 变色", 0.05),
    ("leftColorFlowChange", "leftColorFlow 左流光", 0.11),
    ("rightColorFlowChange", "rightColorFlow 右流光", 0.17),
    ("positionChange", "positionChange 跳动", 0.29),
    ("fadeChange", "fadeChange 渐隐", 0.35),
    ("rotateChange", "rotate 摇摆", 0.43),
    ("scaleChange", "scaleChange 缩放", 0.51),
    ("colorLeftFlow", "colorLeftFlow 金光", 0.57),
    ("colorRightFlow", "colorRightFlow 蓝光", 0.63),
    ("doubleSideFlow", "doubleSideFlow 双流", 0.69),
    ("opacityMask", "opacityMask 透明", 0.75),
    ("colorMask", "colorMask 彩条", 0.81),
    ("pinkTransform", "pinkTransform 粉轮", 0.87),
    ("rainbowRotation", "rainbowRotation 彩虹", 0.93),
]
FONT_SIZE = 40


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def backdrop(x, y):
    t = y / (HEIGHT - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)) + (255,)


def root_file():
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!-- Every animated label style once, top to bottom; written by tools/assets/draw_text_showcase.py.",
        '     The last text is the one a font change from the host would replace ("myText"). -->',
        '<lwp width="1080" height="1920">',
        "  <bg>",
        '    <image src="bg/backdrop.png" width="270" height="480" x="0"/>',
        "  </bg>",
        "  <decorate>",
    ]
    for style, text, y in STYLES:
        lines.append(f'    <text name="{style}" src="{style}" content="{text}" fontsize="{FONT_SIZE}" '
                     f'fontname="Arial" x="0.5" y="{y:.3f}"/>')
    lines += ["  </decorate>", "</lwp>", ""]
    return "\n".join(lines)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    theme = os.path.join(root, "themes", "text-showcase")
    png(os.path.join(theme, "bg", "backdrop.png"), WIDTH, HEIGHT, backdrop)
    with open(os.path.join(theme, "lwp.xml"), "w", encoding="utf-8") as out:
        out.write(root_file())


if __name__ == "__main__":
    main()
