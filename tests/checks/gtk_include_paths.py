#!/usr/bin/env python3
"""Checks that only the platform target, what tests or measures it, and the tests' stand-in file
manager (a D-Bus service of its own) see GTK, WebKitGTK or GLib.

Reads the build's compile_commands.json: every unit compiled with one of their include folders
must belong to an allowed target. Exits 1 naming the units that break it.
"""
import json
import re
import sys

ALLOWED_TARGETS = {
    "zuno_platform",
    "zuno_platform_tests",
    "zuno_file_manager_tests",
    "zuno_mpris_tests",
    "zuno_tray_tests",
    "zuno_desktop_tests",
    "zuno-file-manager-standin",
    "bench_shell_ipc",
    "bench_layout_window",
    "bench_media_controls",
    "bench_tray",
    "bench_desktop_integration",
}
TOOLKIT_INCLUDE = re.compile(r"-(?:I|isystem)\s*\S*/(?:gtk-3\.0|webkitgtk-4\.1|glib-2\.0|gio-unix-2\.0)\b")
TARGET_OF = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def main(compile_commands):
    with open(compile_commands, encoding="utf-8") as file:
        entries = json.load(file)
    faults = []
    seen_platform = False
    for entry in entries:
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        if not TOOLKIT_INCLUDE.search(command):
            continue
        target = TARGET_OF.search(entry.get("output", "") or command)
        name = target.group(1) if target else "?"
        if name == "zuno_platform":
            seen_platform = True
        if name not in ALLOWED_TARGETS:
            faults.append(f"{entry['file']} ({name}) is compiled with the GTK/WebKit/GLib include paths")
    if not seen_platform:
        faults.append("no unit of zuno_platform has the toolkit include paths: the check reads the wrong build")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"only {', '.join(sorted(ALLOWED_TARGETS))} see the toolkit headers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
