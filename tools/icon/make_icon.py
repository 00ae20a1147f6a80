#!/usr/bin/env python3
"""Writes the Windows program's icon, packaging/windows/vornel10.ico: a page of notes with a
green mend mark across it, at 16x16, 32x32 and 48x48, each 32-bit with its transparency.

Run it from the top of the tree after changing the drawing; the icon it writes is kept in the
tree, so that building needs no Python."""

import struct
import sys

PAGE = (250, 246, 232, 255)
EDGE = (90, 80, 60, 255)
LINE = (120, 140, 190, 255)
MARK = (30, 150, 60, 255)
CLEAR = (0, 0, 0, 0)


def pixel(x, y, size):
    """The colour at (x, y) of a size x size icon, y counted from the top; pure."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    left, right, top, bottom = 0.16, 0.84, 0.06, 0.94
    edge = 1.0 / size
    # The mend mark: a thick tick from the lower left to the upper right, over the page.
    if mark_covers(u, v, 1.6 * edge + 0.04):
        return MARK
    if not (left <= u <= right and top <= v <= bottom):
        return CLEAR
    # The folded corner at the top right.
    fold = 0.2
    if u - (right - fold) > v - top:
        return CLEAR
    if u > right - fold and v < top + fold:
        return EDGE if abs((u - (right - fold)) - (v - top)) < edge * 1.2 else PAGE
    if u < left + edge or u > right - edge or v < top + edge or v > bottom - edge:
        return EDGE
    # Lines of writing.
    for row in range(6):
        line_v = 0.32 + row * 0.1
        if abs(v - line_v) < max(edge * 0.6, 0.02) and left + 0.1 <= u <= right - 0.1:
            return LINE
    return PAGE


def mark_covers(u, v, half_width):
    """True when (u, v) lies within half_width of the tick's two strokes."""
    strokes = [((0.30, 0.62), (0.46, 0.80)), ((0.46, 0.80), (0.86, 0.30))]
    return any(distance_to_segment(u, v, a, b) <= half_width for a, b in strokes)


def distance_to_segment(u, v, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return ((u - px) ** 2 + (v - py) ** 2) ** 0.5


def image(size):
    """One icon image: its bitmap header, the pixels bottom row first (BGRA), the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    row_bytes = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        bits = bytearray(row_bytes)
        for x in range(size):
            r, g, b, a = pixel(x, y, size)
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def icon(sizes):
    images = [image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "packaging/windows/vornel10.ico"
    with open(target, "wb") as file:
        file.write(icon([16, 32, 48]))
