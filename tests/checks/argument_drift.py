#!/usr/bin/python3
"""A command body whose argument reads drift from its declaration must not compile.

Usage: argument_drift.py <compile_commands.json> <probe source>

Takes the probe's own compile command from the build and runs it again, syntax only: as it stands
it must compile (so the command line is sound), with ZUNO_ARGUMENT_DRIFT=1 (an undeclared
argument) and =2 (a declared argument read as another type) it must fail with the compiler's
refusal of that read.
"""
import json
import re
import shlex
import subprocess
import sys

# The compiler quotes names in typographic quotes; "." stands for either kind.
CASES = [
    (None, None),
    ("1", r".position. is not a member of .zuno::core::ipc::cmd::seek_to."),
    ("2", r"no matching function for call to .zuno::core::ipc::CommandCall::arg<(std::int64_t|int64_t|long int)>\(const zuno::core::ipc::Arg<long unsigned int, "),
]


def probe_command(database, source):
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        if entry["file"] == source:
            return entry
    sys.exit("FAIL: no compile command for %s (is it left out of the unity batches?)" % source)


def syntax_only(words):
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT"):
            skip = True
            continue
        if word in ("-MD", "-MMD", "-c"):
            continue
        out.append(word)
    return out + ["-fsyntax-only"]


def main():
    database, source = sys.argv[1], sys.argv[2]
    entry = probe_command(database, source)
    words = syntax_only(shlex.split(entry["command"]))
    for define, refusal in CASES:
        extra = [] if define is None else ["-DZUNO_ARGUMENT_DRIFT=" + define]
        # The source stays the last word, as the build wrote it.
        run = subprocess.run(words[:-2] + extra + words[-2:], cwd=entry["directory"],
                             capture_output=True, text=True)
        if define is None:
            if run.returncode != 0:
                sys.exit("FAIL: the probe does not compile as it stands:\n" + run.stderr[-4000:])
            continue
        if run.returncode == 0:
            sys.exit("FAIL: drift case %s compiled" % define)
        errors = [line for line in run.stderr.splitlines() if "error:" in line]
        if not any(re.search(refusal, line) for line in errors):
            sys.exit("FAIL: drift case %s failed for another reason:\n%s" % (define, "\n".join(errors)))
        print("drift case %s refused as expected" % define)


if __name__ == "__main__":
    main()
