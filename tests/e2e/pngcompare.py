#!/usr/bin/env python3
"""Compares two renderings of one scene away from their edges.

    pngcompare.py A.png B.png STEP TOL

A pixel is near an edge when, in either image, it or a pixel next to it (3 x 3) sits on a
step larger than STEP in some channel towards its right or lower neighbour; there one
renderer's staircase and the other's antialiasing may differ freely. Every other pixel is
compared channel by channel (R, G, B, A). Prints one line:

    compared N masked M over K worst D

with N pixels compared, M masked as edges, K compared pixels differing by more than TOL in
some channel, and D the largest difference among the compared pixels.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngread import decode  # noqa: E402


def rgba_rows(img):
    w, h, bpp, rows = img
    if bpp == 4:
        return [bytes(r) for r in rows]
    out = []
    for r in rows:
        line = bytearray(w * 4)
        for x in range(w):
            line[4 * x:4 * x + 3] = r[3 * x:3 * x + 3]
            line[4 * x + 3] = 255
        out.append(bytes(line))
    return out


def steps(rows, w, h, step):
    """Per row, a bytearray with 1 where a pixel sits on a step towards right or below."""
    marks = [bytearray(w) for _ in range(h)]
    for y in range(h):
        row, below, m = rows[y], rows[y + 1] if y + 1 < h else None, marks[y]
        for x in range(w):
            i = 4 * x
            p = row[i:i + 4]
            if x + 1 < w:
                q = row[i + 4:i + 8]
                if max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]), abs(p[3] - q[3])) > step:
                    m[x] = 1
                    m[x + 1] = 1
            if below is not None:
                q = below[i:i + 4]
                if max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]), abs(p[3] - q[3])) > step:
                    m[x] = 1
                    marks[y + 1][x] = 1
    return marks


def dilate(marks, w, h):
    out = [bytearray(w) for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if marks[y][x]:
                for yy in range(max(0, y - 1), min(h, y + 2)):
                    o = out[yy]
                    for xx in range(max(0, x - 1), min(w, x + 2)):
                        o[xx] = 1
    return out


def main():
    a, b = decode(sys.argv[1]), decode(sys.argv[2])
    step, tol = int(sys.argv[3]), int(sys.argv[4])
    if a[:2] != b[:2]:
        raise SystemExit("sizes differ: %dx%d and %dx%d" % (a[0], a[1], b[0], b[1]))
    w, h = a[0], a[1]
    ra, rb = rgba_rows(a), rgba_rows(b)
    ma, mb = steps(ra, w, h, step), steps(rb, w, h, step)
    both = [bytearray(x | y for x, y in zip(ma[r], mb[r])) for r in range(h)]
    mask = dilate(both, w, h)
    compared = masked = over = worst = 0
    for y in range(h):
        pa, pb, m = ra[y], rb[y], mask[y]
        for x in range(w):
            if m[x]:
                masked += 1
                continue
            i = 4 * x
            d = max(abs(pa[i + c] - pb[i + c]) for c in range(4))
            compared += 1
            if d > tol:
                over += 1
            if d > worst:
                worst = d
    print("compared %d masked %d over %d worst %d" % (compared, masked, over, worst))


if __name__ == "__main__":
    main()
