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

Several queries of one picture in one call, separated by "--", answer in order, one line
each (count: one per rectangle), so the picture is decoded once:

    pngread.py FILE size -- minalpha -- pixel 3 4

With BW_PNG_CACHE naming a folder, decoded pixels are kept there under the SHA-1 of the
file's bytes, so a picture read by several calls of a run is decoded once. Queries that
look only at the top of a picture not yet kept decode only the rows down to there.
"""
import hashlib
import os
import struct
import sys
import zlib
from collections import Counter


def _add(x, y, low, high):
    """Bytewise (x + y) mod 256 of two byte strings held as integers."""
    return ((x & low) + (y & low)) ^ ((x ^ y) & high)


def unfilter(raw, w, h, bpp):
    stride = w * bpp
    low = int.from_bytes(b"\x7f" * stride, "big")
    high = int.from_bytes(b"\x80" * stride, "big")
    rows, prev = [], bytearray(stride)
    for y in range(h):
        start = y * (stride + 1) + 1
        f = raw[start - 1]
        line = bytearray(raw[start:start + stride])
        if f == 1:
            # Each byte adds the one bpp to its left: a running sum, doubling the reach.
            s, k = int.from_bytes(line, "big"), bpp
            while k < stride:
                s = _add(s, s >> (8 * k), low, high)
                k *= 2
            line = bytearray(s.to_bytes(stride, "big"))
        elif f == 2:
            s = _add(int.from_bytes(line, "big"), int.from_bytes(prev, "big"), low, high)
            line = bytearray(s.to_bytes(stride, "big"))
        elif f == 3:
            for i in range(bpp):
                line[i] = (line[i] + (prev[i] >> 1)) & 255
            for i in range(bpp, stride):
                line[i] = (line[i] + ((line[i - bpp] + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(bpp):
                line[i] = (line[i] + prev[i]) & 255
            for i in range(bpp, stride):
                a, b, c = line[i - bpp], prev[i], prev[i - bpp]
                pa, pb, pc = b - c, a - c, a + b - c - c
                if pa < 0:
                    pa = -pa
                if pb < 0:
                    pb = -pb
                if pc < 0:
                    pc = -pc
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise SystemExit("bad filter %d in row %d" % (f, y))
        rows.append(line)
        prev = line
    return rows


def _parse(data, upto=None):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG")
    pos, idat, ihdr = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise SystemExit("bad CRC in " + kind.decode())
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = ihdr
    if depth != 8 or interlace != 0 or colour not in (2, 6):
        raise SystemExit("unsupported PNG layout %r" % (ihdr,))
    bpp = 4 if colour == 6 else 3
    if upto is not None and upto < h:
        # Rows depend only on the rows above them: the top of the picture is enough.
        n = max(upto, 0)
        raw = zlib.decompressobj().decompress(b"".join(idat), n * (w * bpp + 1)) if n else b""
        if len(raw) != n * (w * bpp + 1):
            raise SystemExit("image data cut short")
        return w, h, bpp, unfilter(raw, w, n, bpp)
    raw = zlib.decompress(b"".join(idat))
    if len(raw) != h * (w * bpp + 1):
        raise SystemExit("image data of %d bytes, not %d" % (len(raw), h * (w * bpp + 1)))
    return w, h, bpp, unfilter(raw, w, h, bpp)


def decode(path, upto=None):
    """(width, height, bytes a pixel, rows); with upto, at least the rows above upto."""
    data = open(path, "rb").read()
    cache = os.environ.get("BW_PNG_CACHE")
    if not cache:
        return _parse(data, upto)
    kept = os.path.join(cache, hashlib.sha1(data).hexdigest())
    try:
        blob = open(kept, "rb").read()
        w, h, bpp = struct.unpack("<III", blob[:12])
        stride = w * bpp
        if len(blob) == 12 + h * stride:
            return w, h, bpp, [bytearray(blob[12 + y * stride:12 + (y + 1) * stride])
                               for y in range(h)]
    except (OSError, struct.error):
        pass
    if upto is not None:
        return _parse(data, upto)
    img = _parse(data)
    os.makedirs(cache, exist_ok=True)
    tmp = "%s.%d.tmp" % (kept, os.getpid())
    with open(tmp, "wb") as f:
        f.write(struct.pack("<III", *img[:3]))
        f.write(b"".join(img[3]))
    os.replace(tmp, kept)  # whole or not at all, for runs reading it side by side
    return img


def pixel(img, x, y):
    w, h, bpp, rows = img
    p = rows[y][x * bpp:(x + 1) * bpp]
    return tuple(p) + ((255,) if bpp == 3 else ())


def rgba(img, l, t, r, b):
    """The rectangle's pixels as one RGBA byte string, row after row."""
    w, h, bpp, rows = img
    if bpp == 4:
        return b"".join(bytes(rows[y][4 * l:4 * r]) for y in range(t, b))
    out = bytearray(b"\xff" * (4 * (r - l) * max(b - t, 0)))
    src = b"".join(bytes(rows[y][3 * l:3 * r]) for y in range(t, b))
    for c in range(3):
        out[c::4] = src[c::3]
    return bytes(out)


def near_table(want, tol):
    """256 bytes: 1 where a channel value lies within tol of want."""
    return bytes(1 if abs(v - want) <= tol else 0 for v in range(256))


def count_near(img, tol, l, t, r, b, colours):
    """How many pixels of the rectangle lie within tol, in R, G and B, of one of the colours."""
    px = rgba(img, l, t, r, b)
    if not px:
        return 0
    chans = [px[c::4] for c in range(3)]
    hit = 0
    for rgb in colours:
        m = -1
        for c in range(3):
            m &= int.from_bytes(chans[c].translate(near_table(rgb[c], tol)), "big")
        hit |= m
    return hit.bit_count()


def answer(img, cmd, args):
    w, h = img[0], img[1]
    if cmd == "size":
        return ["%d %d" % (w, h)]
    if cmd == "pixel":
        return [" ".join(map(str, pixel(img, int(args[0]), int(args[1]))))]
    if cmd == "mode":
        l, t, r, b = map(int, args[:4])
        counts = Counter(memoryview(rgba(img, l, t, r, b)).cast("I"))
        top = counts.most_common(1)[0][0]
        return [" ".join(map(str, top.to_bytes(4, sys.byteorder)))]
    if cmd == "minalpha":
        return [str(255 if img[2] == 3 else min(min(row[3::4]) for row in img[3]))]
    if cmd == "count":
        tol, out = int(args[0]), []
        for query in args[1:]:
            *box, colours = query.split(",")
            l, t, r, b = (int(v) for v in box)
            l, t, r, b = max(l, 0), max(t, 0), min(r, w), min(b, h)
            wanted = [[int(c[i:i + 2], 16) for i in (0, 2, 4)]
                      for c in colours.lstrip("!").split("/")]
            near = count_near(img, tol, l, t, r, b, wanted)
            out.append(str(max(r - l, 0) * max(b - t, 0) - near if colours.startswith("!") else near))
        return out
    raise SystemExit("unknown query " + cmd)


def rows_needed(cmd, args):
    """How many rows from the top a query reads; None for all of them."""
    if cmd == "size":
        return 0
    if cmd == "pixel":
        return int(args[1]) + 1
    if cmd == "mode":
        return int(args[3])
    if cmd == "count":
        return max([int(q.split(",")[3]) for q in args[1:]], default=0)
    return None


def main():
    queries, query = [], []
    for word in sys.argv[2:] + ["--"]:
        if word != "--":
            query.append(word)
        elif query:
            queries.append(query)
            query = []
    upto = 0
    for q in queries:
        n = rows_needed(q[0], q[1:])
        upto = None if n is None or upto is None else max(upto, n)
    img = decode(sys.argv[1], upto)
    for q in queries:
        print("\n".join(answer(img, q[0], q[1:])))


if __name__ == "__main__":
    main()
