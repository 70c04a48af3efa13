#!/usr/bin/env python3
"""Checks the includes of src/: no include cycle between modules, none up a layer.

    include_check.py [SRC_DIR]

A module is x.h with x.cpp (and x_web.cpp). A module's layer is the longest entry of
LAYERS that its path starts with; a file may include its own layer and those below it.
Prints every cycle and every upward include, then a line of counts; exit 1 on any.
"""
import os
import re
import sys

# The layers, lowest first. HACKING.md has the table of what each holds.
LAYERS = [
    "platform/host",
    "platform/video",
    "platform/devices",
    "platform/source",
    "platform/display",
    "platform/program",
    "screen",
    "cards",
    "table",
    "settings",
    "records",
    "play",
    "start",
]
# Plain values that every layer reads and that include nothing.
EVERY_LAYER = {"settings/settings"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(rel):
    base = os.path.splitext(rel)[0]
    return base[:-4] if base.endswith("_web") else base


def layer_of(module):
    best = None
    for i, layer in enumerate(LAYERS):
        if module == layer or module.startswith(layer + "/"):
            if best is None or len(layer) > len(LAYERS[best]):
                best = i
    return best


def read_graph(src):
    files = {}
    for root, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(root, name)
                files[os.path.relpath(path, src)] = path
    modules = {module_of(rel) for rel in files}
    edges = {m: set() for m in modules}
    for rel, path in files.items():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in INCLUDE.findall(text):
            target = module_of(os.path.normpath(inc))
            if target in modules and target != module_of(rel):
                edges[module_of(rel)].add(target)
    return edges


def cycles(edges):
    """Strongly connected sets of two or more modules (Tarjan, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            v, successors = work[-1]
            advanced = False
            for w in successors:
                if w not in index:
                    index[w] = low[w] = counter
                    counter += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(edges[w]))))
                    advanced = True
                    break
                if w in on_stack:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == v:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found, key=len, reverse=True)


def upward(edges):
    found = []
    for m in sorted(edges):
        mine = layer_of(m)
        for target in sorted(edges[m]):
            theirs = layer_of(target)
            if target in EVERY_LAYER or mine is None or theirs is None:
                continue
            if theirs > mine:
                found.append((m, target))
    return found


def unplaced(edges):
    return sorted(m for m in edges if layer_of(m) is None)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    edges = read_graph(src)
    found_cycles = cycles(edges)
    found_upward = upward(edges)
    found_unplaced = unplaced(edges)
    for c in found_cycles:
        print("cycle of %d: %s" % (len(c), " ".join(c)))
    for m, target in found_upward:
        print("upward: %s includes %s" % (m, target))
    for m in found_unplaced:
        print("no layer: %s" % m)
    print("cycles: %d (largest %d modules), upward includes: %d, modules without a layer: %d"
          % (len(found_cycles), len(found_cycles[0]) if found_cycles else 0, len(found_upward),
             len(found_unplaced)))
    return 1 if found_cycles or found_upward or found_unplaced else 0


sys.exit(main())
