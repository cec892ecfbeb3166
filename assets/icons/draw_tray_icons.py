#!/usr/bin/env python3
"""Draws the three tray icons (a microphone, coloured by the session's status) as 22x22 PNGs.

Run from anywhere: python3 assets/icons/draw_tray_icons.py. Standard library only; shapes are signed
distance functions sampled 4x4 per pixel for smooth edges.
"""
import math
import os
import struct
import zlib

SIZE = 22
SAMPLES = 4
COLOURS = {
    "tray_idle.png": (0xE8, 0xE8, 0xEC),
    "tray_recording.png": (0xE5, 0x48, 0x4D),
    "tray_processing.png": (0xF5, 0xA5, 0x24),
}


def capsule(x, y, cx, top, bottom, radius):
    """Distance to a vertical capsule whose round ends are centred at top and bottom."""
    cy = min(max(y, top), bottom)
    return math.hypot(x - cx, y - cy) - radius


def arc(x, y, cx, cy, radius, width):
    """Distance to the lower half of a ring (the microphone's holder)."""
    if y < cy:
        return min(math.hypot(x - (cx - radius), y - cy), math.hypot(x - (cx + radius), y - cy)) - width / 2
    return abs(math.hypot(x - cx, y - cy) - radius) - width / 2


def box(x, y, left, top, right, bottom):
    dx = max(left - x, 0, x - right)
    dy = max(top - y, 0, y - bottom)
    inside = min(max(left - x, x - right, top - y, y - bottom), 0)
    return math.hypot(dx, dy) + inside


def microphone(x, y):
    return min(
        capsule(x, y, 11, 5.5, 10.5, 3.5),
        arc(x, y, 11, 10.5, 6, 1.6),
        box(x, y, 10.2, 16.5, 11.8, 19),
        box(x, y, 7.5, 18.6, 14.5, 20),
    )


def coverage(px, py):
    inside = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if microphone(x, y) <= 0:
                inside += 1
    return inside / (SAMPLES * SAMPLES)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (r, g, b) in COLOURS.items():
        rows = []
        for py in range(SIZE):
            row = []
            for px in range(SIZE):
                row += [r, g, b, round(255 * coverage(px, py))]
            rows.append(row)
        with open(os.path.join(here, name), "wb") as out:
            out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
