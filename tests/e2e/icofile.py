#!/usr/bin/env python3
"""Reads icons with nothing but struct and zlib, independent of the program's writer.

    icofile.py ico FILE            -> checks the ICO's layout; one line per image:
                                      "SIZE BYTES OFFSET", each PNG decoded at its size
    icofile.py extract FILE DIR    -> the ICO's images as DIR/0.png, DIR/1.png, ...
    icofile.py exe FILE ID DIR     -> the images of icon group ID in a PE file's resources,
                                      as DIR/0.png, ...; prints "SIZE BYTES" per image
    icofile.py same A.png B.png    -> exit 0 when both decode to the same pixels
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngread  # noqa: E402


def die(msg):
    raise SystemExit("icofile: " + msg)


def read_ico(path):
    data = open(path, "rb").read()
    if len(data) < 6:
        die("shorter than its header")
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1 or count == 0:
        die("bad header %d %d %d" % (reserved, kind, count))
    if len(data) < 6 + 16 * count:
        die("directory cut short")
    images, expect = [], 6 + 16 * count
    for i in range(count):
        w, h, colours, res, planes, bits, size, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        side = w or 256
        if w != h or colours != 0 or res != 0 or planes != 1 or bits != 32:
            die("entry %d: %d %d %d %d %d %d" % (i, w, h, colours, res, planes, bits))
        if offset != expect:
            die("entry %d starts at %d, not %d" % (i, offset, expect))
        expect = offset + size
        if expect > len(data):
            die("entry %d runs past the end" % i)
        images.append((side, data[offset:offset + size], offset))
    if expect != len(data):
        die("%d bytes after the last image" % (len(data) - expect))
    return images


def check_png(blob, side, label):
    tmp = "%s.%d.tmp.png" % (label, os.getpid())
    open(tmp, "wb").write(blob)
    try:
        w, h, bpp, _ = pngread.decode(tmp)
    finally:
        os.remove(tmp)
    if (w, h) != (side, side) or bpp != 4:
        die("%s decodes as %dx%d (%d bytes a pixel), not %dx%d RGBA" % (label, w, h, bpp, side, side))


def pe_icon_group(path, group_id):
    data = open(path, "rb").read()
    pe = struct.unpack("<I", data[0x3C:0x40])[0]
    if data[pe:pe + 4] != b"PE\0\0":
        die("not a PE file")
    sections = struct.unpack("<H", data[pe + 6:pe + 8])[0]
    opt_size = struct.unpack("<H", data[pe + 20:pe + 22])[0]
    opt = pe + 24
    magic = struct.unpack("<H", data[opt:opt + 2])[0]
    dirs = opt + (112 if magic == 0x20B else 96)
    rsrc_rva = struct.unpack("<I", data[dirs + 16:dirs + 20])[0]
    table = opt + opt_size
    base = None
    for s in range(sections):
        sec = data[table + 40 * s:table + 40 * (s + 1)]
        vsize, va, rawsize, rawptr = struct.unpack("<IIII", sec[8:24])
        if va <= rsrc_rva < va + max(vsize, rawsize):
            base = (va, rawptr)
    if base is None:
        die("no resource section")

    def at(rva):
        return rva - base[0] + base[1]

    root = at(rsrc_rva)

    def entries(off):
        named, ids = struct.unpack("<HH", data[off + 12:off + 16])
        for i in range(named + ids):
            name, target = struct.unpack("<II", data[off + 16 + 8 * i:off + 24 + 8 * i])
            yield name, target

    def find(off, want):
        for name, target in entries(off):
            if not name & 0x80000000 and name == want:
                return target
        return None

    def leaf(type_id, res_id):
        t = find(root, type_id)
        if t is None or not t & 0x80000000:
            return None
        r = find(root + (t & 0x7FFFFFFF), res_id)
        if r is None:
            return None
        if r & 0x80000000:  # language level: take the first
            r = next(entries(root + (r & 0x7FFFFFFF)))[1]
        rva, size = struct.unpack("<II", data[root + r:root + r + 8])
        return data[at(rva):at(rva) + size]

    group = leaf(14, group_id)
    if group is None:
        die("no icon group %d" % group_id)
    _, kind, count = struct.unpack("<HHH", group[:6])
    out = []
    for i in range(count):
        w, h, _, _, _, _, size, icon_id = struct.unpack("<BBBBHHIH", group[6 + 14 * i:20 + 14 * i])
        blob = leaf(3, icon_id)
        if blob is None or len(blob) != size:
            die("icon %d of the group is missing or of the wrong size" % icon_id)
        out.append((w or 256, blob))
    return out


def main():
    cmd = sys.argv[1]
    if cmd == "ico":
        for i, (side, blob, offset) in enumerate(read_ico(sys.argv[2])):
            check_png(blob, side, "image%d" % i)
            print(side, len(blob), offset)
    elif cmd == "extract":
        for i, (side, blob, _) in enumerate(read_ico(sys.argv[2])):
            open(os.path.join(sys.argv[3], "%d.png" % i), "wb").write(blob)
    elif cmd == "exe":
        for i, (side, blob) in enumerate(pe_icon_group(sys.argv[2], int(sys.argv[3]))):
            open(os.path.join(sys.argv[4], "%d.png" % i), "wb").write(blob)
            print(side, len(blob))
    elif cmd == "same":
        a, b = pngread.decode(sys.argv[2]), pngread.decode(sys.argv[3])
        sys.exit(0 if a == b else 1)
    else:
        die("unknown command " + cmd)


if __name__ == "__main__":
    main()
