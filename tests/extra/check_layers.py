#!/usr/bin/env python3
"""Keeps the rooms of src/ in their layers.

Reads the table of rooms from docs/architecture.md (its "layer" column gives the order, bottom
first), then every #include "..." of src/ that names a file of src/. It fails when
  - a file includes a header of a room on a higher layer, unless that include is one of the
    EXCEPTIONS below (each says why it stays);
  - an exception no longer occurs (the list must not hide a new one under an old name);
  - includes form a cycle that spans two rooms: a component (a header with its source) reaches
    one of another room that reaches it back.
Each failure names the file and the include. Exit status 0 when the layers hold.

    check_layers.py [--src DIR] [--doc FILE]
"""

import argparse
import os
import re
import sys
from collections import defaultdict

# (including file, included header) -> why the include stays.
EXCEPTIONS = {
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ROW = re.compile(r'^\|\s*(\d+)\s*\|\s*`src/([^`]*)`')


def read_rooms(doc):
    """Room name -> layer, from the rows "| 3 | `src/data/` | ..." of the doc's table."""
    rooms = {}
    with open(doc, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line)
            if m:
                rooms[m.group(2).strip("/") or "."] = int(m.group(1))
    if not rooms:
        sys.exit(f"{doc}: no table of rooms (rows like | 3 | `src/data/` | ...)")
    return rooms


def room_of(path, rooms):
    """The room of a path relative to src/: its first folder, or "." for the files at the top."""
    head = path.split("/", 1)[0] if "/" in path else "."
    return head if head in rooms else None


def read_includes(src):
    """Every (file, header) with both under src/, paths relative to src/."""
    found = []
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src)
            with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m and os.path.isfile(os.path.join(src, m.group(1))):
                        found.append((path, m.group(1)))
    return found


def cycles_across_rooms(includes, rooms):
    """The strongly connected sets of components that hold more than one room."""
    graph = defaultdict(set)
    for path, header in includes:
        a, b = os.path.splitext(path)[0], os.path.splitext(header)[0]
        graph[a]
        if a != b:
            graph[a].add(b)
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(start):
        # Tarjan's algorithm without recursion (the game has a few hundred components).
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    group.append(top)
                    if top == node:
                        break
                if len({room_of(c, rooms) for c in group}) > 1:
                    out.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.normpath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description="Checks that no room of src/ includes a room above it.")
    parser.add_argument("--src", default=os.path.join(top, "src"))
    parser.add_argument("--doc", default=os.path.join(top, "docs", "architecture.md"))
    args = parser.parse_args()

    rooms = read_rooms(args.doc)
    includes = read_includes(args.src)
    failures = []
    for path, header in includes:
        mine, theirs = room_of(path, rooms), room_of(header, rooms)
        if mine is None:
            failures.append(f"src/{path}: its room is not in the table of {args.doc}")
            continue
        if theirs is None or rooms[theirs] <= rooms[mine]:
            continue
        if (path, header) in EXCEPTIONS:
            continue
        failures.append(f'src/{path}: #include "{header}" reaches up from {mine} to {theirs}')
    present = set(includes)
    for path, header in EXCEPTIONS:
        if (path, header) not in present:
            failures.append(f'src/{path}: #include "{header}" is listed as an exception but no longer there')
    for group in cycles_across_rooms(includes, rooms):
        failures.append("a cycle of includes spans rooms: " + ", ".join(group))
    for line in failures:
        print(line)
    if failures:
        print(f"layers: {len(failures)} failure(s)")
        return 1
    print(f"layers: {len(includes)} includes of {len(rooms)} rooms keep their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
