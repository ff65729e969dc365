#!/usr/bin/env python3
"""Draws AboutIconImage.png, the application icon: a toolbox on a moss-green
rounded square with a glint in its corner. Plain Python, 4x4 supersampling.

    generate_about_icon.py  writes AboutIconImage.png beside this script
"""
import os
import struct
import zlib

SIZE = 256
SAMPLES = 4


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def glint(x, y, cx, cy, r):
    dx, dy = abs(x - cx), abs(y - cy)
    # A four-pointed star: |dx|^0.5 + |dy|^0.5 <= r^0.5
    return dx ** 0.5 + dy ** 0.5 <= r ** 0.5


def colour_at(x, y):
    """RGBA of one sample point, or None for transparent."""
    if not inside_rounded(x, y, 8, 8, 248, 248, 52):
        return None
    t = (x + y) / 512.0
    background = (int(74 + 40 * (1 - t)), int(140 + 40 * (1 - t)), int(72 + 20 * (1 - t)))
    white = (250, 250, 244)
    # Handle: a rounded frame above the body.
    if inside_rounded(x, y, 92, 58, 164, 104, 14) and not inside_rounded(x, y, 106, 72, 150, 104, 6):
        return white
    # Body with a latch band.
    if inside_rounded(x, y, 48, 96, 208, 200, 16):
        if 134 <= y <= 146 and not (116 <= x <= 140):
            return background
        return white
    if glint(x, y, 200, 60, 30):
        return (255, 246, 200)
    return background


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes([r // a, g // a, b // a, 255 * a // n])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "AboutIconImage.png"), "wb") as f:
        f.write(png(render()))
