#!/usr/bin/python3
"""End-to-end check of the player bar's commands in the real program.

Usage: playback_e2e.py <zuno_player_e2e> <zuno-library-seed> [reload]

A temporary HOME gets a library.db holding one generated track, saved through the store's own
save path (zuno-library-seed). The program runs with the "playback" test page, on the X display
and the PulseAudio null sink of the test run, under a D-Bus session of its own. The page plays
the track, waits for audio:track-started, counts the analysis frames of a 30 fps subscription,
notes how many frames each message of a 60 fps one holds, and pauses with toggle_play; it reports each step to the log, which this script reads.

With "reload" the "reload" page runs instead: it reloads itself while its 30 fps subscription
runs; the new page's channel (with the old one's id) gets no frames until it subscribes again,
and then gets them.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_e2e as e2e  # noqa: E402  (the shared helpers of the start-up checks)

PROBE = "playback probe "


def probes(home):
    """The page's reports, oldest first, as {step: value}. The interface line carries two
    `message` fields, so every pair of each line is looked at."""
    folder = os.path.join(home, ".local/state/zuno/logs")
    found = {}
    if not os.path.isdir(folder):
        return found

    def collect(pairs):
        for _, value in pairs:
            if isinstance(value, str) and value.startswith(PROBE):
                report = json.loads(value[len(PROBE):])
                found[report["step"]] = report["value"]
        return dict(pairs)

    for name in sorted(os.listdir(folder)):
        if name.startswith("zuno.") and name.endswith(".log"):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for raw in f:
                    try:
                        json.loads(raw, object_pairs_hook=collect)
                    except ValueError:
                        pass
    return found


def make_track(folder):
    path = os.path.join(folder, "tone.flac")
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "20",
                    "sine", "440", "vol", "0.5"], check=True, capture_output=True)
    return path


def check_player_bar(found):
    if found.get("track-started") != {"trackId": 1}:
        e2e.fail("audio:track-started carried %r" % found.get("track-started"))
    frames = found.get("frames", {})
    # 1.5 s at 30 fps while the track plays; well above none, below what 60 fps would give.
    if not 10 <= frames.get("frames", 0) <= 60:
        e2e.fail("analysis frames %r" % frames)
    # 57 bytes, 569 with the waveform; 4 more with the lead of a frame sent ahead.
    if frames.get("longest") not in (57, 61, 569, 573):
        e2e.fail("a frame of %r bytes" % frames.get("longest"))
    # At 60 fps a message holds ten frames, the last one's window ending ~171 ms after the heard
    # frame: the engine's buffers must hold that much audio ahead. A message right after the
    # subscription, or while a loaded machine lets the decoder fall behind, may be shorter.
    sizes = found.get("frames-ahead", {}).get("sizes", [])
    full = sum(1 for n in sizes if n == 10)
    if len(sizes) < 4 or max(sizes) != 10 or 2 * full < len(sizes):
        e2e.fail("frames a message at 60 fps: %r" % sizes)
    paused = found.get("state-changed", {})
    if paused.get("status") != "paused" or paused.get("currentTrackId") != 1:
        e2e.fail("audio:state-changed after toggle_play: %r" % paused)


def check_reload(found):
    first, stray, second = (found.get(step, {}) for step in ("first-page", "stray",
                                                               "second-page"))
    if not 10 <= first.get("frames", 0) <= 60:
        e2e.fail("frames before the reload %r" % first)
    if stray.get("channel") != first.get("channel"):
        e2e.fail("the new page's channel %r is not the old one's id %r: the check shows nothing"
                 % (stray, first))
    if stray.get("frames") != 0:
        e2e.fail("frames of the old page's stream reached the new page: %r" % stray)
    if not 10 <= second.get("frames", 0) <= 60 or second.get("id") == first.get("id"):
        e2e.fail("the new page's subscription %r" % second)


CASES = {"player_bar": ("playback", "state-changed", check_player_bar),
         "reload": ("reload", "second-page", check_reload)}


def main():
    program, seed = sys.argv[1], sys.argv[2]
    case = sys.argv[3] if len(sys.argv) > 3 else "player_bar"
    if case not in CASES:
        e2e.fail("unknown case " + case)
    page, last_step, check = CASES[case]
    if not os.environ.get("DISPLAY"):
        print("no X display: skipped")
        sys.exit(e2e.SKIP)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    with tempfile.TemporaryDirectory() as home:
        env = e2e.base_env(home)
        env["ZUNO_E2E_PAGE"] = page
        music = os.path.join(home, "Music")
        os.makedirs(music)
        config = os.path.join(home, ".config/zuno")
        os.makedirs(config)
        seeded = subprocess.run([seed, os.path.join(config, "library.db"), make_track(music)],
                                capture_output=True, text=True, timeout=60)
        if seeded.returncode != 0 or seeded.stdout.split() != ["1"]:
            e2e.fail("the library was not seeded: %r %r" % (seeded.stdout, seeded.stderr))

        proc = e2e.start(program, env)
        try:
            e2e.wait_for(lambda: last_step in probes(home) or "error" in probes(home), 60,
                         "the page's reports")
        finally:
            code = e2e.stop(proc)
        found = probes(home)
        if "error" in found:
            e2e.fail("the page failed: %r (reports %r)" % (found["error"], found))
        check(found)
        if code != 0:
            e2e.fail("exit code %d after SIGTERM" % code)
    print("ok")


if __name__ == "__main__":
    main()
