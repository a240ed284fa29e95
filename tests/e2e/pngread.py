#!/usr/bin/env python3
"""Reads a PNG with nothing but zlib and struct, independent of the program's encoder.

    pngread.py FILE size            -> "W H"
    pngread.py FILE pixel X Y       -> "R G B A"
    pngread.py FILE mode L T R B    -> the most common "R G B A" in the rectangle
    pngread.py FILE minalpha        -> the smallest alpha in the image
    pngread.py FILE count TOL L,T,R,B,COLOURS ...
                                    -> per rectangle, one line: how many of its pixels lie
                                       within TOL, in every channel, of one of the colours
                                       (RRGGBB/RRGGBB/...); with a leading "!", how many
                                       lie near none of them
"""
import struct
import sys
import zlib
from collections import Counter


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG")
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise SystemExit("bad CRC in " + kind.decode())
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = ihdr
    if depth != 8 or interlace != 0 or colour not in (2, 6):
        raise SystemExit("unsupported PNG layout %r" % (ihdr,))
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def pixel(img, x, y):
    w, h, bpp, rows = img
    p = rows[y][x * bpp:(x + 1) * bpp]
    return tuple(p) + ((255,) if bpp == 3 else ())


def main():
    img = decode(sys.argv[1])
    cmd = sys.argv[2]
    if cmd == "size":
        print(img[0], img[1])
    elif cmd == "pixel":
        print(*pixel(img, int(sys.argv[3]), int(sys.argv[4])))
    elif cmd == "mode":
        l, t, r, b = map(int, sys.argv[3:7])
        counts = Counter(pixel(img, x, y) for y in range(t, b) for x in range(l, r))
        print(*counts.most_common(1)[0][0])
    elif cmd == "minalpha":
        print(min(pixel(img, x, y)[3] for y in range(img[1]) for x in range(img[0])))
    elif cmd == "count":
        tol = int(sys.argv[3])
        for query in sys.argv[4:]:
            *box, colours = query.split(",")
            l, t, r, b = (int(v) for v in box)
            l, t, r, b = max(l, 0), max(t, 0), min(r, img[0]), min(b, img[1])
            wanted = [[int(c[i:i + 2], 16) for i in (0, 2, 4)]
                      for c in colours.lstrip("!").split("/")]
            near = sum(1 for y in range(t, b) for x in range(l, r)
                       if any(all(abs(c - w) <= tol for c, w in zip(pixel(img, x, y), rgb))
                              for rgb in wanted))
            print(max(r - l, 0) * max(b - t, 0) - near if colours.startswith("!") else near)


if __name__ == "__main__":
    main()
