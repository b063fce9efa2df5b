#!/usr/bin/env python3
"""Checks the include layering of core, and what the lower components may include.

Core's folders form a graph: each folder (core/src/<folder> and core/include/zuno/core/<folder>
together, one node) has an arrow to every folder whose header it includes. The check fails when:

- the graph has a cycle: it names the folders of one cycle and one include of each arrow;
- a folder other than app/ includes a header of commands/ or app/: command bodies and start-up
  are the top, which only start-up includes;
- ipc/ includes a folder of core other than runtime/ and json/: every service stands on the ipc
  layer, so it names none of them.

A component below core may include only its own headers and those of the components it may use
(architecture.md): zuno-online uses zuno-domain and zuno-fs, so an include of the store, of core
or of any other component fails, whether it is named as "zuno/<component>/..." or reached by a
relative path. Its tests may also include the shared test support (zuno/testing/).

On success it prints the folders in layer order, bottom first, so the log shows the layering.
Exits 1 on any fault.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]([^">]+)[">]')
TOP_FOLDERS = ("commands", "app")
IPC_MAY_INCLUDE = ("ipc", "runtime", "json")


def includes(path, pattern=INCLUDE):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = pattern.match(line)
        if match:
            yield number, match.group(1)


# Component folder -> the header folders (zuno/<name>/) it may include beside its own.
COMPONENT_MAY_USE = {
    "zuno-online": ("domain", "fs"),
}
# Header folder name -> the component folder that holds it.
HEADER_OWNERS = {
    "domain": "zuno-domain", "fs": "zuno-fs", "lyrics": "zuno-lyrics", "store": "zuno-store",
    "audio": "zuno-audio", "online": "zuno-online", "core": "core",
}


def component_faults(root):
    """The includes of each component of COMPONENT_MAY_USE that reach a component it may not use."""
    faults = []
    for component, may_use in sorted(COMPONENT_MAY_USE.items()):
        folder = root / component
        own = component.removeprefix("zuno-")
        for path in sorted(folder.rglob("*.[ch]pp")):
            in_tests = folder / "tests" in path.parents
            allowed = {own, *may_use} | ({"testing"} if in_tests else set())
            allowed_folders = {HEADER_OWNERS[name] for name in allowed if name in HEADER_OWNERS}
            for number, name in includes(path, ANY_INCLUDE):
                where = f"{path.relative_to(root)}:{number}: {name}"
                parts = name.split("/")
                if len(parts) > 2 and parts[0] == "zuno":
                    if parts[1] not in allowed:
                        faults.append(f"{where}: {component} may use only "
                                      f"{', '.join(sorted(may_use))}")
                    continue
                target = (path.parent / name).resolve()
                if not target.is_file() or root not in target.parents:
                    continue
                top = target.relative_to(root).parts[0]
                if top != component and top not in allowed_folders and not (
                        in_tests and target.is_relative_to(root / "tests" / "support")):
                    faults.append(f"{where}: {component} reaches into {top}/")
    return faults


class Tree:
    def __init__(self, root):
        self.root = root
        self.src = root / "core" / "src"
        self.public = root / "core" / "include" / "zuno" / "core"

    def files(self):
        return sorted(list(self.src.rglob("*.[ch]pp")) + list(self.public.rglob("*.hpp")))

    def folder_of(self, path):
        """The node of a file of core, or None for a file outside every folder."""
        for base in (self.src, self.public):
            if base in path.parents:
                parts = path.relative_to(base).parts
                return parts[0] if len(parts) > 1 else None
        return None

    def resolve(self, path, name):
        """The file an include names, looked up as the compiler does: beside the includer,
        then under core/src/ and core/include/. None for a header outside core."""
        for base in (path.parent, self.src, self.root / "core" / "include"):
            candidate = (base / name).resolve()
            if candidate.is_file():
                return candidate
        return None


def find_cycle(graph):
    """One cycle of the graph as a list of nodes (first repeated at the end), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(graph.get(node, {})):
            if state.get(target) == "open":
                return stack[stack.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def layer_order(graph, nodes):
    """The folders bottom first: each after every folder it includes; ties by name."""
    placed = []
    remaining = set(nodes)
    while remaining:
        ready = sorted(n for n in remaining if not (set(graph.get(n, {})) & remaining))
        placed.extend(ready)
        remaining -= set(ready)
    return placed


def main(root):
    tree = Tree(root)
    graph = {}  # folder -> {included folder -> first include "file:line: name"}
    nodes = set()
    for path in tree.files():
        source = tree.folder_of(path)
        if source is None:
            continue
        nodes.add(source)
        for number, name in includes(path):
            target_file = tree.resolve(path, name)
            if target_file is None:
                continue
            target = tree.folder_of(target_file)
            if target is None or target == source:
                continue
            where = f"{path.relative_to(root)}:{number}: {name}"
            graph.setdefault(source, {}).setdefault(target, where)

    faults = []
    for source in sorted(graph):
        for target, where in sorted(graph[source].items()):
            if target in TOP_FOLDERS and source != "app":
                faults.append(f"{where}: {source}/ includes {target}/, which only app/ may include")
            if source == "ipc" and target not in IPC_MAY_INCLUDE:
                faults.append(f"{where}: the ipc layer includes the service folder {target}/")
    faults.extend(component_faults(root))
    cycle = find_cycle(graph)
    if cycle:
        faults.append("folder cycle: " + " -> ".join(cycle))
        for source, target in zip(cycle, cycle[1:]):
            faults.append(f"  {source} -> {target}: {graph[source][target]}")

    for fault in faults:
        print(fault)
    if faults:
        print("the include layering is broken")
        return 1
    print("folder order, bottom first:")
    for node in layer_order(graph, nodes):
        below = ", ".join(sorted(graph.get(node, {}))) or "-"
        print(f"  {node} (includes: {below})")
    for component, may_use in sorted(COMPONENT_MAY_USE.items()):
        print(f"  {component} includes only itself and: {', '.join(may_use)}")
    print("include layering holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]).resolve()))
