#!/usr/bin/python3
"""End-to-end checks of the library roots at start-up and of the shutdown during a scan.

Usage: library_roots_e2e.py <zuno_player_e2e> <case>

Each case runs the real program (with the page that reports ready at once) under a D-Bus session
of its own, with a temporary HOME whose library.db names a folder of generated WAV files as the
saved library folder. The files are tiny and each holds samples of its own, so no two share a
file key and the fixture costs seconds.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import wave

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_e2e as e2e  # noqa: E402  (the shared helpers of the start-up checks)


def write_tracks(folder, count):
    """`count` WAV files of half a second (8 kHz, mono), a hundred to a folder."""
    for i in range(count):
        sub = os.path.join(folder, "disc%03d" % (i // 100))
        os.makedirs(sub, exist_ok=True)
        with wave.open(os.path.join(sub, "track%05d.wav" % i), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(8000)
            out.writeframes(i.to_bytes(4, "little") * 2000)


def database(home):
    return os.path.join(home, ".config/zuno/library.db")


def query(home, sql):
    connection = sqlite3.connect("file:%s?mode=ro" % database(home), uri=True, timeout=10)
    try:
        return connection.execute(sql).fetchall()
    finally:
        connection.close()


def track_count(home):
    try:
        return query(home, "SELECT count(*) FROM tracks WHERE missing_since IS NULL")[0][0]
    except sqlite3.Error:
        return -1  # not written yet, or busy for longer than the time-out


def prepare_home(program, env, home, music, count):
    """A first run makes library.db, while `count` tracks are written into `music` (a folder it
    knows nothing of yet); then the library group names `music` as the saved folder."""
    proc = e2e.start(program, env)
    try:
        write_tracks(music, count)
    except BaseException:
        proc.kill()
        raise
    e2e.wait_for(lambda: "bootstrap complete" in e2e.messages(home), 30, "bootstrap complete")
    if e2e.stop(proc) != 0:
        e2e.fail("bad exit code of the first run")
    connection = sqlite3.connect(database(home))
    with connection:
        connection.execute('insert or replace into settings ("group", json, updated_at) '
                           'values (?, json_object(\'path\', ?), 0)', ("library", music))
    connection.close()
    return len(e2e.log_lines(home))


def expect_clean_shutdown(home, since):
    """Every shutdown step done, in order, after the log line `since`, and the final line."""
    lines = e2e.log_lines(home)[since:]
    seen = [(l["fields"].get("message"), l["fields"].get("step")) for l in lines
            if l.get("target") == "zuno_lib::app::shutdown"]
    expected = [("shutdown step done", step) for step in e2e.STEPS] + [("shutdown complete", None)]
    if seen != expected:
        e2e.fail("shutdown lines %r, expected %r" % (seen, expected))
    final = [l for l in lines if l["fields"].get("message") == "Zuno application cleanly terminated"]
    if len(final) != 1:
        e2e.fail("no single final line")
    return lines


def expect_one_root(home, music):
    roots = query(home, "SELECT path, enabled, status FROM library_roots")
    if roots != [(os.path.realpath(music), 1, "ok")]:
        e2e.fail("library roots %r" % roots)


def case_first_scan(program):
    """The saved folder becomes a root at start and every file in it a track."""
    with tempfile.TemporaryDirectory() as home:
        env = e2e.base_env(home)
        env["ZUNO_E2E_PAGE"] = "ready"
        music = os.path.join(home, "Music")
        first_lines = prepare_home(program, env, home, music, 2000)
        proc = e2e.start(program, env)
        try:
            e2e.wait_for(lambda: track_count(home) == 2000, 120, "2,000 tracks in library.db")
        finally:
            code = e2e.stop(proc)
        if code != 0:
            e2e.fail("exit code %d after SIGTERM" % code)
        expect_one_root(home, music)
        expect_clean_shutdown(home, first_lines)


def case_sigterm_mid_scan(program):
    """SIGTERM while the first scan of 10,000 files runs: the syncer step does not wait for it,
    the program exits 0, and the next start scans on from what was saved."""
    with tempfile.TemporaryDirectory() as home:
        env = e2e.base_env(home)
        env["ZUNO_E2E_PAGE"] = "ready"
        music = os.path.join(home, "Music")
        first_lines = prepare_home(program, env, home, music, 10000)
        proc = e2e.start(program, env)
        e2e.wait_for(lambda: track_count(home) >= 500, 120, "the first saved batch")
        code = e2e.stop(proc)
        if code != 0:
            e2e.fail("exit code %d after SIGTERM during the scan" % code)
        saved = track_count(home)
        if saved >= 10000:
            e2e.fail("the scan had ended before SIGTERM: nothing was cut short")
        lines = expect_clean_shutdown(home, first_lines)
        syncer = [l["fields"] for l in lines if l.get("target") == "zuno_lib::app::shutdown" and
                  l["fields"].get("step") == "syncer"][0]
        if syncer.get("elapsed_ms", 3000) >= 3000:
            e2e.fail("the syncer step took %r ms" % syncer.get("elapsed_ms"))
        second_lines = len(e2e.log_lines(home))

        proc = e2e.start(program, env)
        try:
            e2e.wait_for(lambda: track_count(home) == 10000, 240, "all 10,000 tracks after the restart")
        finally:
            code = e2e.stop(proc)
        if code != 0:
            e2e.fail("exit code %d of the second run" % code)
        expect_one_root(home, music)
        expect_clean_shutdown(home, second_lines)
        rows = query(home, "SELECT count(*) FROM tracks")[0][0]
        if rows != 10000:
            e2e.fail("%d track rows after the restart" % rows)
        print("cut after %d of 10,000 tracks" % saved)


CASES = {"first_scan": case_first_scan, "sigterm_mid_scan": case_sigterm_mid_scan}


def main():
    program, case = sys.argv[1], sys.argv[2]
    if not os.environ.get("DISPLAY"):
        print("no X display: skipped")
        sys.exit(e2e.SKIP)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    CASES[case](program)
    print("ok")


if __name__ == "__main__":
    main()
