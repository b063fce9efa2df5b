#!/usr/bin/env python3
"""The shipped program holds no part of the online client's test seam.

Usage: no_online_test_seam.py <zuno_player> <program linking the seam> <source root> <build dir>

- `nm -C` of the player lists no symbol of the seam's namespace, and `strings` does not find the
  seam's marker text (a stripped binary still shows it); the seamed program must show both, so
  that a blind check fails;
- the player's link line does not name the seam's library, and no source of core/ (its tests
  aside) or zuno_player/ includes the seam's header;
- outside the seam's folder no source sets CURLOPT_CONNECT_TO, CURLOPT_RESOLVE, CURLOPT_CAINFO
  or CURLOPT_CAPATH, or turns a certificate or host check off.
Exits 1 on any fault.
"""
import pathlib
import re
import subprocess
import sys

NAMESPACE = "zuno::online::test_seam::"
SEAM_FOLDER = pathlib.PurePosixPath("zuno-online/test_seam")
SEAM_LIBRARY = "libzuno_online_test_seam.a"
SEAM_HEADER = "zuno/online/test_seam/"
SOURCE_FOLDERS = ("core", "zuno-domain", "zuno-fs", "zuno-lyrics", "zuno-store", "zuno-audio",
                  "zuno-online", "zuno_player", "tools", "bench", "tests")
FORBIDDEN_OPTIONS = re.compile(r"\bCURLOPT_(CONNECT_TO|RESOLVE|CAINFO|CAPATH)\b")
VERIFY_OFF = re.compile(
    r"\bCURLOPT_(PROXY_)?SSL_VERIFY(PEER|HOST|STATUS)\s*,\s*(0|0L|false|FALSE)\b")


def marker_text(root):
    source = (root / SEAM_FOLDER / "src" / "loopback_seam.cpp").read_text(encoding="utf-8")
    match = re.search(r'kSeamMarker\[\] = "([^"]+)"', source)
    if not match:
        sys.exit("no marker text in the seam's source")
    return match.group(1)


def shows_seam(binary, marker):
    symbols = subprocess.run(["nm", "-C", str(binary)], capture_output=True, text=True,
                             check=True).stdout
    texts = subprocess.run(["strings", "-a", str(binary)], capture_output=True, text=True,
                           check=True).stdout
    return NAMESPACE in symbols, marker in texts


def player_link_names_seam(build, player):
    ninja = build / "build.ninja"
    if not ninja.is_file():
        return False
    relative = str(pathlib.Path(player).resolve().relative_to(build.resolve()))
    in_block = False
    for line in ninja.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("build "):
            in_block = line.startswith(f"build {relative}:")
            if in_block and SEAM_LIBRARY in line:
                return True
        elif in_block and SEAM_LIBRARY in line:
            return True
    return False


def source_faults(root):
    faults = []
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".hpp", ".c", ".h") or "node_modules" in path.parts:
                continue
            relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
            in_seam = SEAM_FOLDER in relative.parents
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                where = f"{relative}:{number}"
                if not in_seam and FORBIDDEN_OPTIONS.search(line):
                    faults.append(f"{where}: only the test seam may route or add a CA: {line.strip()}")
                if VERIFY_OFF.search(line):
                    faults.append(f"{where}: a certificate or host check turned off")
                # The program's own sources; core's tests are built into test programs only.
                is_program = folder in ("core", "zuno_player") and relative.parts[1] != "tests"
                if is_program and SEAM_HEADER in line and "#include" in line:
                    faults.append(f"{where}: the program includes the test seam")
    return faults


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    player, seamed = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    root, build = pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    marker = marker_text(root)
    faults = source_faults(root)
    symbols, text = shows_seam(player, marker)
    if symbols:
        faults.append(f"{player}: nm lists symbols of {NAMESPACE}")
    if text:
        faults.append(f"{player}: strings finds the seam's marker")
    if player_link_names_seam(build, player):
        faults.append(f"{player}: its link line names {SEAM_LIBRARY}")
    symbols, text = shows_seam(seamed, marker)
    if not symbols or not text:
        faults.append(f"{seamed}: links the seam, yet the check does not see it "
                      f"(symbols {symbols}, marker {text}): the check is blind")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("no test seam in", player)
    return 0


if __name__ == "__main__":
    sys.exit(main())
