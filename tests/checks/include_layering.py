#!/usr/bin/env python3
"""Checks the include layering of core.

- Nothing under core/src or core/include outside the application folders includes a header of
  app/: start-up, the shell and the window are the top, which nothing else includes.
- The ipc layer's headers and the typed events include, of core, only ipc/, runtime/ and json/:
  every service depends on them, so they name no service. Command bodies (the .cpp files directly
  in core/src/ipc/) are leaves that nothing includes and may call the service they answer for;
  so are the sources of the queue steps (core/src/ipc/queue/), whose public header names the
  services it takes only by declaration, the library root commands (core/src/ipc/library/) and
  the ledger commands (core/src/ipc/ledger/).

Prints one line per offending include and exits 1 when there is any.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
IPC_MAY_INCLUDE = ("zuno/core/ipc/", "zuno/core/runtime/", "zuno/core/json/", "ipc/")


def includes(path):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def is_app_header(name):
    return name.startswith("zuno/core/app/") or name.startswith("app/")


def is_core_header(name):
    # Core's own headers: public ones under zuno/core/, private ones by their folder under src/.
    return name.startswith("zuno/core/") or not name.startswith("zuno/")


def main(root):
    core = root / "core"
    app_folders = (core / "src" / "app", core / "include" / "zuno" / "core" / "app")
    ipc_headers = core / "include" / "zuno" / "core" / "ipc"
    ipc_sources = core / "src" / "ipc"
    body_folders = (ipc_sources, ipc_sources / "queue", ipc_sources / "library", ipc_sources / "ledger")
    faults = []
    for path in sorted(list((core / "src").rglob("*.[ch]pp")) + list((core / "include").rglob("*.hpp"))):
        in_app = any(folder in path.parents for folder in app_folders)
        in_ipc_layer = ipc_headers in path.parents or (
            ipc_sources in path.parents and (path.suffix == ".hpp" or path.parent not in body_folders))
        for number, name in includes(path):
            where = f"{path.relative_to(root)}:{number}"
            if not in_app and is_app_header(name):
                faults.append(f"{where}: includes the application header {name}")
            if in_ipc_layer and is_core_header(name) and not name.startswith(IPC_MAY_INCLUDE):
                faults.append(f"{where}: the ipc layer includes the service header {name}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layering")
        return 1
    print("include layering holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]).resolve()))
