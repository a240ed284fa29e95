#!/usr/bin/env python3
"""WAV files for the video tests, read and written with nothing but struct.

    wavtool.py info FILE                 -> "channels rate bits frames peak"
    wavtool.py tone FILE HZ AT LEN       -> amplitude of a HZ sine in the left channel over
                                            LEN seconds from AT (Goertzel)
    wavtool.py onset FILE HZ FROM TO THR -> first 10 ms window in [FROM, TO) seconds whose
                                            HZ amplitude reaches THR, as seconds (or -1)
    wavtool.py hf FILE AT LEN            -> RMS of the left channel's first difference
    wavtool.py extensible IN OUT         -> IN (16-bit or float PCM) rewritten with a
                                            WAVE_FORMAT_EXTENSIBLE "fmt " chunk of 40 bytes
    wavtool.py bad KIND IN OUT           -> IN damaged: truncated, zerochannels, onehertz,
                                            hugedata, unknown
"""
import math
import struct
import sys
from array import array


def chunks(data):
    pos = 12
    while pos + 8 <= len(data):
        kind, size = struct.unpack("<4sI", data[pos:pos + 8])
        yield kind, pos, size
        pos += 8 + size + (size & 1)


def read(path, with_peak=False):
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
    fmt = pcm = None
    for kind, pos, size in chunks(data):
        if kind == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[pos + 8:pos + 24])
        elif kind == b"data":
            pcm = data[pos + 8:pos + 8 + size]
    tag, channels, rate, _, align, bits = fmt
    assert tag == 1 and bits == 16, "only 16-bit PCM is read here"
    frames = len(pcm) // align
    samples = array("h", pcm[:frames * align])
    if sys.byteorder != "little":
        samples.byteswap()
    # Only "info" reports the peak; the other reads need a slice of the left channel.
    peak = max(max(samples, default=0), -min(samples, default=0)) / 32767.0 if with_peak else None
    return channels, rate, bits, frames, peak, Left(samples[0::channels])


class Left:
    """The left channel as -1..1, made into floats only where a slice is asked for."""

    def __init__(self, ints):
        self.ints = ints

    def __getitem__(self, span):
        return [s / 32767.0 for s in self.ints[span]]


def goertzel(x, rate, hz, start, count):
    w = 2 * math.pi * hz / rate
    c = 2 * math.cos(w)
    s1 = s2 = 0.0
    for v in x[start:start + count]:
        s1, s2 = v + c * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - c * s1 * s2
    return 2 * math.sqrt(max(power, 0)) / count


def main():
    cmd = sys.argv[1]
    if cmd == "info":
        ch, rate, bits, frames, peak, _ = read(sys.argv[2], with_peak=True)
        print(ch, rate, bits, frames, "%.4f" % peak)
    elif cmd == "tone":
        _, rate, _, _, _, x = read(sys.argv[2])
        hz, at, length = map(float, sys.argv[3:6])
        print("%.4f" % goertzel(x, rate, hz, int(at * rate), int(length * rate)))
    elif cmd == "onset":
        _, rate, _, _, _, x = read(sys.argv[2])
        hz, a, b, thr = map(float, sys.argv[3:7])
        step = rate // 100
        for i in range(int(a * rate), int(b * rate), step):
            if goertzel(x, rate, hz, i, step) >= thr:
                print("%.2f" % (i / rate))
                return
        print(-1)
    elif cmd == "hf":
        _, rate, _, _, _, x = read(sys.argv[2])
        at, length = map(float, sys.argv[3:5])
        s, n = int(at * rate), int(length * rate)
        v = x[s:s + n + 1]
        d = [v[i + 1] - v[i] for i in range(n)]
        print("%.5f" % math.sqrt(sum(v * v for v in d) / len(d)))
    elif cmd == "extensible":
        data = bytearray(open(sys.argv[2], "rb").read())
        out = bytearray(data[:12])
        for kind, pos, size in chunks(bytes(data)):
            body = data[pos + 8:pos + 8 + size]
            if kind == b"fmt ":
                tag, ch, rate, avg, align, bits = struct.unpack("<HHIIHH", body[:16])
                guid_tail = bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
                body = struct.pack("<HHIIHHHHI", 0xFFFE, ch, rate, avg, align, bits, 22, bits,
                                   3 if ch == 2 else 4) + struct.pack("<H", tag) + guid_tail
            if kind in (b"fmt ", b"data"):
                out += kind + struct.pack("<I", len(body)) + body
                if len(body) & 1:
                    out += b"\0"
        struct.pack_into("<I", out, 4, len(out) - 8)
        open(sys.argv[3], "wb").write(out)
    elif cmd == "bad":
        kind, src, dst = sys.argv[2:5]
        data = bytearray(open(src, "rb").read())
        fmt = next(p for k, p, _ in chunks(bytes(data)) if k == b"fmt ")
        dat = next(p for k, p, _ in chunks(bytes(data)) if k == b"data")
        if kind == "truncated":
            data = data[:len(data) // 2]
        elif kind == "zerochannels":
            struct.pack_into("<H", data, fmt + 10, 0)
        elif kind == "onehertz":
            struct.pack_into("<I", data, fmt + 12, 1)
        elif kind == "hugedata":
            struct.pack_into("<I", data, dat + 4, 0x7FFFFFF0)
        elif kind == "unknown":
            struct.pack_into("<H", data, fmt + 8, 0x55)  # MP3
        open(dst, "wb").write(data)
    else:
        raise SystemExit("unknown command " + cmd)


main()
