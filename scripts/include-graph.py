#!/usr/bin/env python3
"""Prints the folder -> folder include edges of the tree and fails on one against the rule.

    scripts/include-graph.py [--quiet] [ROOT]

The rule (README.md, "Dependencies"): base <- game, save <- tank <- render <- gfx <- app.
render and gfx never include each other (the program hands the scene to gfx as a draw
callback), except that gfx names the canvas headers, with which a presenter hands the view's
drawing surface to that callback (counted as the edge gfx -> render/canvas); desktop, sound, shell, diag, update and settings_ui use the model and what lies
below it, and one another without a cycle; tools use everything but app; app uses
everything. Test code (any tests/ folder, tests/, bench/) may use everything below app,
and app's own tests and the fuzz targets (tests/fuzz) app too. Exit code 1 on a forbidden edge or a cycle between folders.
"""

import os
import re
import sys

MODEL = ["base", "save", "game", "tank"]
SIDE = ["desktop", "sound", "shell", "diag", "update", "settings_ui"]
PROGRAM = MODEL + SIDE + ["render", "gfx", "tools", "app"]

ALLOWED = {
    "base": [],
    "save": ["base"],
    "game": ["base", "save"],
    "tank": ["base", "save", "game"],
    "render": MODEL + SIDE,
    "gfx": MODEL + SIDE + ["render/canvas"],
    "tools": MODEL + SIDE + ["render", "gfx"],
    "app": MODEL + SIDE + ["render", "gfx", "tools"],
}
for side in SIDE:
    ALLOWED[side] = MODEL + [s for s in SIDE if s != side]

# Edges still in the tree that the rule already forbids, each with the work that removes
# it. They are printed on every run; delete the entry together with the edge.
PENDING: dict = {}

INCLUDE = re.compile(r'^\s*#\s*include\s+"(([A-Za-z0-9_]+)/[^"]*)"')
# The drawing surface a presenter hands to the view's draw callback: the canvas interface
# and its back ends, nothing of the scene.
CANVAS_HEADERS = {"render/canvas.h", "render/canvas_d2d_win.h", "render/canvas_cpu.h",
                  "render/text_raster.h", "render/text_raster_win.h"}
SOURCE = (".h", ".cpp")


def owner(rel):
    """(folder, is_test) of a file path relative to the root; None for files outside."""
    parts = rel.split("/")
    if len(parts) < 2:
        return None
    top = parts[0]
    if top in ("tests", "bench"):
        return top, True
    if top not in PROGRAM:
        return None
    return top, "tests" in parts[1:-1]


def scan(root):
    """{(from, to): [files]} for library code and for test code."""
    lib, test = {}, {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if not d.startswith(".") and d != "build"]
        for name in filenames:
            if not name.endswith(SOURCE):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            who = owner(rel)
            if not who:
                continue
            folder, is_test = who
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or m.group(2) == folder:
                        continue
                    target = m.group(2)
                    if folder == "gfx" and not is_test and m.group(1) in CANVAS_HEADERS:
                        target = "render/canvas"
                    edges = test if is_test else lib
                    edges.setdefault((folder, target), []).append(rel)
    return lib, test


def cycles(edges):
    """The folder cycles of the graph: strongly connected sets of more than one folder."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main(argv):
    quiet = "--quiet" in argv
    args = [a for a in argv if a != "--quiet"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    lib, test = scan(root)
    bad = []
    for (a, b), files in sorted(lib.items()):
        ok = b in ALLOWED.get(a, [])
        pending = (a, b) in PENDING
        mark = "" if ok else ("  PENDING: " + PENDING[(a, b)] if pending else "  FORBIDDEN")
        if not quiet or not ok:
            print(f"{a} -> {b} ({len(files)}){mark}")
        if not ok and not pending:
            bad.append(f"{a} -> {b}: " + ", ".join(sorted(set(files))))
    for (a, b), files in sorted(test.items()):
        # Test code sits on top of what it tests; only app is out of reach below app. The
        # fuzz targets reach app's portable command-line parser too.
        ok = b != "app" or a == "app" or all(f.startswith("tests/fuzz/") for f in files)
        who = a if a in ("tests", "bench") else a + "/tests"
        if not quiet:
            print(f"{who} -> {b} ({len(files)})" + ("" if ok else "  FORBIDDEN"))
        if not ok:
            bad.append(f"{who} -> {b}: " + ", ".join(sorted(set(files))))
    for group in cycles(lib):
        bad.append("cycle between " + ", ".join(group))
    for (a, b) in PENDING:
        if (a, b) not in lib:
            bad.append(f"{a} -> {b} is gone: remove it from PENDING")
    if bad:
        print("include rule broken:")
        for b in bad:
            print("  " + b)
        return 1
    print("include rule kept")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
