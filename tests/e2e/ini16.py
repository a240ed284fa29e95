#!/usr/bin/env python3
"""An INI reader of its own for the save-file scripts: UTF-16 LE with its byte-order mark,
sections and keys in file order. Commands:

  ini16.py dump FILE            prints "section.key=value" lines in file order
  ini16.py check-kill FILE LAST checks a save of the kill test is whole and not older than
                                generation LAST; prints its generation
  ini16.py write FILE           writes stdin (UTF-8 text) as UTF-16 LE with the mark
"""
import sys


def read(path):
    data = open(path, "rb").read()
    if data[:2] != b"\xff\xfe":
        raise SystemExit(f"{path}: no UTF-16 LE byte-order mark (starts {data[:4]!r})")
    if len(data) % 2:
        raise SystemExit(f"{path}: odd length {len(data)}")
    text = data[2:].decode("utf-16-le")
    entries, section = [], None
    for raw in text.splitlines():
        line = raw.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
            entries.append((section, None, None))
            continue
        if "=" not in line or section is None:
            raise SystemExit(f"{path}: stray line {raw!r}")
        key, value = line.split("=", 1)
        entries.append((section, key.strip(), value.strip()))
    return entries


def as_dict(entries):
    d = {}
    for s, k, v in entries:
        if k is not None:
            d.setdefault(s, {})[k] = v
    return d


def check_kill(path, last):
    d = as_dict(read(path))
    for s in ("settings", "progress", "meta", "daily", "fish", "decor"):
        if s not in d:
            raise SystemExit(f"section [{s}] missing")
    coins = float(d["progress"]["coins"])
    gen = int(round(coins - 1000))
    if gen < last:
        raise SystemExit(f"generation {gen} is older than {last}")
    fish = d["fish"]
    n = int(fish["n"])
    if n != 30:
        raise SystemExit(f"n={n}")
    mark = "#%d" % (gen % 10)
    for i in range(n):
        for k in ("s", "m", "n", "l"):
            if f"{k}{i}" not in fish:
                raise SystemExit(f"fish key {k}{i} missing")
        if not fish[f"n{i}"].endswith(mark):
            raise SystemExit(f"fish {i} name {fish['n%d' % i]!r} is not of generation {gen}")
    if int(d["progress"]["feeds"]) != gen:
        raise SystemExit("feeds and coins disagree")
    if len(d["decor"]) != 4 or "ACH_BEST_FRIEND" not in d["meta"]["achievements"]:
        raise SystemExit("decorations or achievements incomplete")
    print(gen)


def main():
    cmd, path = sys.argv[1], sys.argv[2]
    if cmd == "dump":
        for s, k, v in read(path):
            print(f"[{s}]" if k is None else f"{s}.{k}={v}")
    elif cmd == "check-kill":
        check_kill(path, int(sys.argv[3]))
    elif cmd == "write":
        open(path, "wb").write(b"\xff\xfe" + sys.stdin.read().replace("\n", "\r\n").encode("utf-16-le"))
    else:
        raise SystemExit("unknown command")


if __name__ == "__main__":
    main()
