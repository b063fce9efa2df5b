#!/usr/bin/python3
"""End-to-end check of the system media controls in the real program.

Usage: media_controls_e2e.py <zuno_player_e2e> <zuno-library-seed> <case>

A temporary HOME gets a library.db holding two generated, tagged tracks (zuno-library-seed).
The program runs with the "media" test page, which plays both as a queue and logs every track
start and status change, on an X server of its own with openbox, the PulseAudio null sink of the
test run and a D-Bus session of its own. Real clients drive it: playerctl, and dbus-send for
Raise and Quit (playerctl has no such commands).

Cases:
  controls    play-pause pauses, next starts the second entry, metadata shows it, Raise shows
              the minimized window, Quit ends the program with status 0 in the ordered shutdown;
  name_taken  another process holds the player's bus name: one WARN line, and the program runs
              on without controls.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_e2e as e2e  # noqa: E402  (the shared helpers of the start-up checks)
import window_state_e2e as windows  # noqa: E402  (the X server with a window manager)

PROBE = "media probe "
BUS_NAME = "org.mpris.MediaPlayer2.zuno"
TARGET = "zuno_lib::integration::media_controls"
TRACKS = [
    {"title": "First Light", "artist": "The Test Tones", "album": "Signals", "seconds": 30},
    {"title": "Second Wind", "artist": "The Test Tones", "album": "Signals", "seconds": 25},
]


def probes(home):
    """The page's reports, oldest first, as (step, value) pairs. The interface line carries two
    `message` fields, so every pair of each line is looked at."""
    found = []

    def collect(pairs):
        for _, value in pairs:
            if isinstance(value, str) and value.startswith(PROBE):
                report = json.loads(value[len(PROBE):])
                found.append((report["step"], report["value"]))
        return dict(pairs)

    folder = os.path.join(home, ".local/state/zuno/logs")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.startswith("zuno.") and name.endswith(".log"):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    for raw in f:
                        try:
                            json.loads(raw, object_pairs_hook=collect)
                        except ValueError:
                            pass
    return found


def seen(home, step, value):
    return (step, value) in probes(home)


def make_library(home, seed):
    music = os.path.join(home, "Music")
    os.makedirs(music)
    config = os.path.join(home, ".config/zuno")
    os.makedirs(config)
    files = []
    for number, track in enumerate(TRACKS, 1):
        path = os.path.join(music, "%02d.flac" % number)
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth",
                        str(track["seconds"]), "sine", str(330 * number), "vol", "0.3"],
                       check=True, capture_output=True)
        subprocess.run(["metaflac", "--set-tag=TITLE=" + track["title"],
                        "--set-tag=ARTIST=" + track["artist"], "--set-tag=ALBUM=" + track["album"],
                        "--set-tag=TRACKNUMBER=%d" % number, path], check=True)
        files.append(path)
    seeded = subprocess.run([seed, os.path.join(config, "library.db"), *files],
                            capture_output=True, text=True, timeout=60)
    if seeded.returncode != 0 or seeded.stdout.split() != ["1", "2"]:
        e2e.fail("the library was not seeded: %r %r" % (seeded.stdout, seeded.stderr))


def client(env, *args):
    done = subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=30)
    return done.returncode, done.stdout.strip()


def playerctl(env, *args):
    return client(env, "playerctl", "--player=zuno", *args)


def root_call(env, method):
    code, _ = client(env, "dbus-send", "--session", "--print-reply", "--dest=" + BUS_NAME,
                     "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2." + method)
    if code != 0:
        e2e.fail("dbus-send %s failed" % method)


def warnings_of_controls(home):
    return [l["fields"].get("message") for l in e2e.log_lines(home)
            if l.get("target") == TARGET and str(l.get("level", "")).upper().startswith("WARN")]


def run_case(program, seed, check):
    display = windows.Display("1280x800x24")
    try:
        with tempfile.TemporaryDirectory() as home:
            env = e2e.base_env(home)
            env["DISPLAY"] = display.name
            env["ZUNO_E2E_PAGE"] = "media"
            make_library(home, seed)
            check(program, env, home, display)
    finally:
        display.close()


def check_controls(program, env, home, display):
    proc = e2e.start(program, env)
    try:
        e2e.wait_for(lambda: seen(home, "track-started", {"trackId": 1}), 60, "the first track")
        e2e.wait_for(lambda: seen(home, "status", {"status": "playing", "currentTrackId": 1}),
                     30, "playing")
        e2e.wait_for(lambda: playerctl(env, "status") == (0, "Playing"), 30,
                     "the player on the bus")

        if playerctl(env, "play-pause")[0] != 0:
            e2e.fail("playerctl play-pause failed")
        e2e.wait_for(lambda: seen(home, "status", {"status": "paused", "currentTrackId": 1}), 30,
                     "the pause from play-pause")
        e2e.wait_for(lambda: playerctl(env, "status") == (0, "Paused"), 30, "Paused on the bus")

        if playerctl(env, "next")[0] != 0:
            e2e.fail("playerctl next failed")
        e2e.wait_for(lambda: seen(home, "track-started", {"trackId": 2}), 30,
                     "the next queue entry")
        expected = TRACKS[1]
        shown = "{{title}}|{{artist}}|{{album}}|{{mpris:length}}"
        e2e.wait_for(lambda: playerctl(env, "metadata", "--format", shown)[1]
                     .startswith(expected["title"] + "|"), 30, "the second track's metadata")
        title, artist, album, length = playerctl(env, "metadata", "--format", shown)[1].split("|")
        if (title, artist, album) != (expected["title"], expected["artist"], expected["album"]):
            e2e.fail("metadata %r" % [title, artist, album])
        if abs(int(length) - expected["seconds"] * 1_000_000) > 50_000:
            e2e.fail("mpris:length %r for %d s" % (length, expected["seconds"]))

        window = windows.program_window(display, proc.pid)
        if window is None:
            e2e.fail("no program window")
        display.run("xdotool", "windowminimize", window)
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is None, 30,
                     "the window minimized")
        root_call(env, "Raise")
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is not None, 30,
                     "the window shown again by Raise")

        root_call(env, "Quit")
        try:
            code = proc.wait(60)
        except subprocess.TimeoutExpired:
            e2e.fail("the program did not end after Quit")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    if code != 0:
        e2e.fail("exit status %d after Quit" % code)
    e2e.expect_shutdown_lines(home)
    if warnings_of_controls(home):
        e2e.fail("warnings of the controls: %r" % warnings_of_controls(home))


HOLDER = """
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
answer = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "RequestName", GLib.Variant("(su)", (sys.argv[1], 4)),
                       GLib.VariantType("(u)"), 0, -1, None)
print(answer.unpack()[0], flush=True)
sys.stdin.read()
"""


def check_name_taken(program, env, home, display):
    holder = subprocess.Popen(["/usr/bin/python3", "-c", HOLDER, BUS_NAME], env=env,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        if holder.stdout.readline().strip() != "1":
            e2e.fail("the stand-in did not get the name")
        proc = e2e.start(program, env)
        try:
            e2e.wait_for(lambda: seen(home, "track-started", {"trackId": 1}), 60,
                         "the first track without controls")
        finally:
            code = e2e.stop(proc)
    finally:
        holder.stdin.close()
        holder.wait(10)
    if code != 0:
        e2e.fail("exit status %d after SIGTERM" % code)
    warned = warnings_of_controls(home)
    if warned != ["No system media controls; media keys will not work"]:
        e2e.fail("warnings of the controls: %r" % warned)


CASES = {"controls": check_controls, "name_taken": check_name_taken}


def main():
    program, seed, case = sys.argv[1], sys.argv[2], sys.argv[3]
    if case not in CASES:
        e2e.fail("unknown case " + case)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    run_case(program, seed, CASES[case])
    print("ok")


if __name__ == "__main__":
    main()
