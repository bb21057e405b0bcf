#!/usr/bin/env python3
# Makes data/zavabout.bmp, the picture of the about box (run by hand; the picture is
# kept in the repository).
import struct
W, H = 360, 215
BAND = 120  # rows from the top
def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]; x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < xi:
                c = not c
    return c
# The mark, top-down coordinates, in a 80x80 box at (24, 20).
ox, oy = 24, 20
polys = [
    [(0, 0), (80, 0), (80, 16), (0, 16)],
    [(58, 16), (80, 16), (22, 64), (0, 64)],
    [(0, 64), (80, 64), (80, 80), (0, 80)],
]
polys = [[(ox + x, oy + y) for x, y in p] for p in polys]
rows = []
for ty in range(H):
    row = bytearray()
    for x in range(W):
        if ty < BAND:
            t = (x + ty) / (W + BAND)
            r, g, b = int(0x1f + t * (0x3a - 0x1f)), int(0x4e + t * (0x7b - 0x4e)), int(0x8c + t * (0xd5 - 0x8c))
            if any(inside(p, x + 0.5, ty + 0.5) for p in polys):
                r, g, b = 255, 255, 255
        elif ty < BAND + 3:
            r, g, b = 0xf0, 0xa0, 0x30
        else:
            r, g, b = 255, 255, 255
        row += bytes((b, g, r))
    while len(row) % 4:
        row += b'\0'
    rows.append(bytes(row))
data = b''.join(reversed(rows))
header = b'BM' + struct.pack('<IHHI', 14 + 40 + len(data), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(__import__('os').path.join(__import__('os').path.dirname(__file__), '..', 'data', 'zavabout.bmp'), 'wb').write(header + info + data)
