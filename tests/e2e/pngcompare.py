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

The work is done on whole images at once (byte strings, and integers holding one byte per
pixel as masks), not pixel by pixel in Python.
"""
import operator
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngread import decode, rgba  # noqa: E402


def diffs(x, y, table):
    """table[x[i] - y[i]] for every byte; table is indexed by the signed difference."""
    return bytes(map(table.__getitem__, map(operator.sub, x, y)))


def signed_table(f):
    """A 511-entry tuple t with t[d] = f(|d|) for d in -255..255 (negative d from the end)."""
    return tuple(f(d) for d in range(256)) + tuple(f(256 - i) for i in range(1, 256))


def per_pixel_any(flags, n):
    """flags holds one 0/1 byte per channel; the pixels with any channel set, as an int."""
    m = 0
    for c in range(4):
        m |= int.from_bytes(flags[c::4], "big")
    return m


def steps(px, w, h, step, not_last_col):
    """The pixels on a step towards their right or lower neighbour, and those neighbours."""
    n = w * h
    over = signed_table(lambda d: 1 if d > step else 0)
    right = per_pixel_any(diffs(px[:-4], px[4:], over) + bytes(4), n) & not_last_col
    down = per_pixel_any(diffs(px[:-4 * w], px[4 * w:], over) + bytes(4 * w), n)
    # One byte a pixel, first pixel most significant: >> 8 names the pixel to the right.
    return right | right >> 8 | down | down >> (8 * w)


def main():
    a, b = decode(sys.argv[1]), decode(sys.argv[2])
    step, tol = int(sys.argv[3]), int(sys.argv[4])
    if a[:2] != b[:2]:
        raise SystemExit("sizes differ: %dx%d and %dx%d" % (a[0], a[1], b[0], b[1]))
    w, h = a[0], a[1]
    n = w * h
    pa, pb = rgba(a, 0, 0, w, h), rgba(b, 0, 0, w, h)
    ones = int.from_bytes(b"\x01" * n, "big")
    not_last_col = int.from_bytes((b"\x01" * (w - 1) + b"\x00") * h, "big")
    not_first_col = int.from_bytes((b"\x00" + b"\x01" * (w - 1)) * h, "big")
    edges = steps(pa, w, h, step, not_last_col) | steps(pb, w, h, step, not_last_col)
    # Grown by one pixel every way, without wrapping from one row's end to the next.
    grown = edges | (edges >> 8) & not_first_col | (edges << 8) & not_last_col
    mask = (grown | grown >> (8 * w) | grown << (8 * w)) & ones
    masked = mask.bit_count()
    keep = mask ^ ones
    delta = diffs(pa, pb, signed_table(lambda d: d))
    over = (per_pixel_any(delta.translate(bytes(1 if d > tol else 0 for d in range(256))), n)
            & keep).bit_count()
    keep4 = bytearray(4 * n)
    kept = (keep * 255).to_bytes(n, "big")
    for c in range(4):
        keep4[c::4] = kept
    worst = max((int.from_bytes(delta, "big") & int.from_bytes(keep4, "big")).to_bytes(4 * n, "big"),
                default=0)
    print("compared %d masked %d over %d worst %d" % (n - masked, masked, over, worst))


if __name__ == "__main__":
    main()
