#!/usr/bin/env python3
"""Draws the program icon (a round tank with an orange fish and two bubbles) and writes it
as a Windows .ico holding PNG-compressed 32-bit images of every size the shell asks for.

Usage: make-icon.py OUT.ico [--png SIZE OUT.png]
Only the standard library is used, so the build needs nothing beyond Python 3."""
import math
import struct
import sys
import zlib

SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
SUB = 4  # samples per pixel side


def lerp(a, b, t):
    return a + (b - a) * t


def shade(u, v):
    """Colour (r, g, b, a) of the icon at a point of the unit square, y down."""
    # The tank: a disc with a water gradient and a lighter rim.
    dx, dy = u - 0.5, v - 0.5
    r = math.hypot(dx, dy)
    if r > 0.48:
        return None
    top, bottom = (88, 206, 236), (18, 84, 168)
    col = [lerp(top[i], bottom[i], v) for i in range(3)]
    if r > 0.44:
        col = [lerp(c, 255, 0.55) for c in col]
    # Sand along the bottom of the disc.
    if v > 0.80 + 0.03 * math.sin(u * 9):
        col = [232, 200, 132]
    # Two bubbles up and to the right.
    for bx, by, br in ((0.72, 0.26, 0.06), (0.62, 0.14, 0.035)):
        d = math.hypot(u - bx, v - by)
        if d < br:
            col = [lerp(c, 255, 0.35 if d < br * 0.7 else 0.8) for c in col]
    # The fish: an elliptic body, a forked tail to the left, a fin, an eye.
    fx, fy = (u - 0.52) / 0.25, (v - 0.52) / 0.16
    tail = 0.18 < u < 0.34 and abs(v - 0.52) < (0.34 - u) * 0.9 + 0.02 and \
        abs(v - 0.52) > (0.34 - u) * 0.25
    if fx * fx + fy * fy <= 1.0 or tail:
        col = [255, 138, 36] if fy < 0.35 else [255, 176, 80]
        # A white stripe behind the head.
        if fx * fx + fy * fy <= 1.0 and 0.30 < fx < 0.48:
            col = [255, 248, 240]
    ex, ey = u - 0.69, v - 0.48
    if math.hypot(ex, ey) < 0.035:
        col = [20, 24, 40]
    return (col[0], col[1], col[2], 255)


def render(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = shade((x + (sx + 0.5) / SUB) / size, (y + (sy + 0.5) / SUB) / size)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SUB * SUB
            alpha = acc[3] / n
            if alpha > 0:
                px = [round(acc[i] / acc[3]) for i in range(3)]
            else:
                px = [0, 0, 0]
            row += bytes(px + [round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    return out + body


def main(argv):
    if len(argv) >= 4 and argv[1] == "--png":
        size = int(argv[2])
        with open(argv[3], "wb") as f:
            f.write(png(size, render(size)))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    images = [(s, png(s, render(s))) for s in SIZES]
    with open(argv[1], "wb") as f:
        f.write(ico(images))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
