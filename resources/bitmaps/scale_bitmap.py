#!/usr/bin/env python3
"""Draws one list bitmap from its SVG for a device pixel ratio, at build time.

usage: scale_bitmap.py RSVG_CONVERT SOURCE.svg WIDTH HEIGHT RATIO PICTURE.png [MASK.png]

WIDTH and HEIGHT are the bitmap's size at ratio 1. With MASK, the picture is the shape on
black and the mask black over the shape and white around it, as the row painter's AND and OR
expect; a pixel belongs to the shape when it is at least half covered, so that no dark fringe
is left between the two. Without MASK the picture is opaque.
"""

import math
import subprocess
import sys
import tempfile
import zlib

from draw_bitmaps import write_png


def read_rgba(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rsvg-convert writes it, rows of (r, g, b, a)."""
    with open(path, "rb") as source:
        data = source.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8] == 8 and body[9] in (2, 6) and body[12] == 0, "not 8-bit RGB(A)"
            channels = 4 if body[9] == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 255
        opaque = (255,) if channels == 3 else ()
        rows.append([tuple(line[x:x + channels]) + opaque for x in range(0, stride, channels)])
        previous = line
    return rows


def main(argv):
    rsvg, source, width, height, ratio, picture_path = argv[1:7]
    mask_path = argv[7] if len(argv) > 7 else None
    out_width = math.ceil(int(width) * float(ratio))
    out_height = math.ceil(int(height) * float(ratio))
    with tempfile.NamedTemporaryFile(suffix=".png") as drawn:
        subprocess.run([rsvg, "-w", str(out_width), "-h", str(out_height), "-o", drawn.name,
                        source], check=True)
        pixels = read_rgba(drawn.name)
    if mask_path is None:
        # Opaque bitmaps cover their whole square; what little is left uncovered is black.
        picture = [[tuple(c * p[3] // 255 for c in p[:3]) for p in row] for row in pixels]
        write_png(picture_path, out_width, out_height, picture)
        return
    inside = [[p[3] >= 128 for p in row] for row in pixels]
    picture = [[tuple(min(255, c * 255 // p[3]) for c in p[:3]) if i else (0, 0, 0)
                for p, i in zip(row, flags)] for row, flags in zip(pixels, inside)]
    mask = [[(0, 0, 0) if i else (255, 255, 255) for i in flags] for flags in inside]
    write_png(picture_path, out_width, out_height, picture)
    write_png(mask_path, out_width, out_height, mask)


if __name__ == "__main__":
    main(sys.argv)
