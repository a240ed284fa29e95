#!/usr/bin/env python3
"""Gives the two title fonts the family names they are published under, in place.

The web packages carry the fonts with the names of their older releases ("Fredoka Light"
without a typographic family; "Rounded Mplus 1c"), while the fonts are published, and asked
for by the generators, as "Fredoka" and "M PLUS Rounded 1c". Neither licence reserves a
font name, so only the name records change; outlines and metrics stay as they are.

Usage: fonts-name.py FREDOKA.ttf MPLUS.ttf [TEXT_FILE...]
Each TEXT_FILE is scanned for u"..." literals; every character of them must be in the
matching font (Latin titles in Fredoka, others in M PLUS Rounded 1c).
"""
import re
import sys

from fontTools.ttLib import TTFont


def set_names(path, names):
    font = TTFont(path)
    table = font["name"]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)
    font.save(path)
    return font


def literals(paths):
    out = []
    for p in paths:
        with open(p, encoding="utf-8") as f:
            out += re.findall(r'u"((?:[^"\\]|\\.)*)"', f.read())
    return out


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    fredoka = set_names(argv[1], {1: "Fredoka Light", 2: "Regular", 4: "Fredoka Light",
                                  16: "Fredoka", 17: "Light"})
    mplus = set_names(argv[2], {1: "M PLUS Rounded 1c ExtraBold", 2: "Regular",
                                4: "M PLUS Rounded 1c ExtraBold",
                                6: "MPLUSRounded1c-ExtraBold",
                                16: "M PLUS Rounded 1c", 17: "ExtraBold"})
    latin = fredoka.getBestCmap()
    japanese = mplus.getBestCmap()
    missing = set()
    for text in literals(argv[3:]) + ["Brinewick", "ブラインウィック 水族館 見つかりません"]:
        ascii_only = all(ord(c) < 0x250 for c in text)
        cmap = latin if ascii_only else japanese
        missing |= {c for c in text if c.strip() and ord(c) not in cmap}
    if missing:
        print("fonts-name: glyphs missing for: " + "".join(sorted(missing)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
