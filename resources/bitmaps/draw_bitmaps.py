#!/usr/bin/env python3
"""Draws the list's bitmaps and the program icon as PNG files beside this script.

Standard library only, so anyone can redraw them: python3 draw_bitmaps.py
Each mask is black over its picture's shape and white around it, because the row painter
clears the shape with AND and then adds the picture with OR.
"""

import math
import os
import struct
import zlib

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (232, 24, 24)
GREEN = (24, 176, 24)
YELLOW = (248, 224, 0)
STRING = (176, 176, 176)
SHINE = (255, 255, 255)
MARK_GREY = (192, 192, 192)
MARK_EDGE = (128, 128, 128)
MARK_GREEN = (0, 160, 0)
MARK_RED = (224, 0, 0)
MARK_BLUE = (0, 0, 240)


def write_png(path, width, height, pixels, alpha=False):
    """pixels: rows of (r, g, b) or (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        for pixel in row:
            raw.extend(pixel if alpha else pixel[:3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def canvas(width, height, colour):
    return [[colour for _ in range(width)] for _ in range(height)]


def line(shape, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        if 0 <= y < len(shape) and 0 <= x < len(shape[0]):
            shape[y][x] = colour


def balloons(width, height):
    """Three balloons whose strings meet at the bottom centre; None marks the background."""
    shape = canvas(width, height, None)
    sx = width / 19.0
    sy = height / 16.0
    knot = (round(9 * sx), height - 1)
    # Red left, yellow right, green in the middle and in front, raised a little.
    specs = [(3.0, 5.5, RED), (15.0, 5.5, YELLOW), (9.0, 4.0, GREEN)]
    for cx, cy, _ in specs:
        line(shape, round(cx * sx), round((cy + 4.6) * sy), knot[0], knot[1], STRING)
    for cx, cy, colour in specs:
        rx, ry = 3.3 * sx, 4.3 * sy
        for y in range(height):
            for x in range(width):
                dx = (x + 0.5 - (cx + 0.5) * sx) / rx
                dy = (y + 0.5 - (cy + 0.5) * sy) / ry
                if dx * dx + dy * dy <= 1.0:
                    shape[y][x] = colour
        # The tie below each balloon.
        tie_y = round((cy + 4.5) * sy)
        if tie_y < height:
            shape[tie_y][round(cx * sx)] = colour
        shine_x, shine_y = round((cx - 1.3) * sx), round((cy - 1.8) * sy)
        for y in range(shine_y, shine_y + max(1, round(sy))):
            for x in range(shine_x, shine_x + max(1, round(sx))):
                shape[y][x] = SHINE
    return shape


def exclamation(width, height):
    shape = canvas(width, height, None)
    for y in range(1, 10):
        # The bar narrows towards its foot.
        left, right = (6, 9) if y < 7 else (7, 8)
        for x in range(left, right + 1):
            shape[y][x] = RED
    for y in range(11, 15):
        for x in range(6, 10):
            if (x, y) not in ((6, 11), (9, 11), (6, 14), (9, 14)):
                shape[y][x] = RED
    return shape


def picture_and_mask(shape):
    picture = [[BLACK if p is None else p for p in row] for row in shape]
    mask = [[WHITE if p is None else BLACK for p in row] for row in shape]
    return picture, mask


def mark(dot_colour):
    size = 11
    pixels = canvas(size, size, MARK_GREY)
    for y in range(size):
        for x in range(size):
            if x in (0, size - 1) or y in (0, size - 1):
                pixels[y][x] = MARK_EDGE
            elif math.hypot(x - 5, y - 5) <= 3.2:
                pixels[y][x] = dot_colour
    return pixels


def icon(size):
    shape = balloons(size, size)
    return [[(0, 0, 0, 0) if p is None else p + (255,) for p in row] for row in shape]


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def out(name):
        return os.path.join(here, name)

    balloon_picture, balloon_mask = picture_and_mask(balloons(19, 16))
    write_png(out("bitmap_109.png"), 19, 16, balloon_picture)
    write_png(out("bitmap_104.png"), 19, 16, balloon_mask)
    mark_picture, mark_mask = picture_and_mask(exclamation(16, 16))
    write_png(out("bitmap_106.png"), 16, 16, mark_picture)
    write_png(out("bitmap_110.png"), 16, 16, mark_mask)
    write_png(out("bitmap_105.png"), 11, 11, mark(MARK_GREEN))
    write_png(out("bitmap_107.png"), 11, 11, mark(MARK_RED))
    write_png(out("bitmap_108.png"), 11, 11, mark(MARK_BLUE))
    for size in (16, 32, 64):
        write_png(out("icon_109_%d.png" % size), size, size, icon(size), alpha=True)


if __name__ == "__main__":
    main()
