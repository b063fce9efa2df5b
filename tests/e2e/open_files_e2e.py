#!/usr/bin/python3
"""End-to-end checks of files handed to the real program from outside.

Usage: open_files_e2e.py <zuno_player_e2e> <case>

The program runs with the "opened" test page, which logs every audio:track-started and every
load of itself, under a D-Bus session of its own (so a second start finds this case's running
instance and no other), with a temporary HOME and the PulseAudio null sink of the test run.
Cases: a second launch naming a file by a relative path from another working folder; a second
launch naming a folder, the question answered "no" (play once) from the answers file; a first
start with a file on its own command line; a drag of a file from a small GTK window of another
process onto the window (Xvfb and openbox of its own, driven with xdotool), after a drag of an
image inside the page.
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

PROBE = "open probe "

DRAG_SOURCE = r"""
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
uri = sys.argv[1]
window = Gtk.Window(title="drag source")
window.set_default_size(200, 200)
window.move(0, 0)
button = Gtk.Button(label="drag me")
button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                       [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)
button.connect("drag-data-get", lambda w, c, data, i, t: data.set_uris([uri]))
window.add(button)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


def probes(home):
    """The page's reports, oldest first, as (step, value) pairs. The interface line carries two
    `message` fields, so every pair of each line is looked at."""
    folder = os.path.join(home, ".local/state/zuno/logs")
    found = []
    if not os.path.isdir(folder):
        return found

    def collect(pairs):
        for _, value in pairs:
            if isinstance(value, str) and value.startswith(PROBE):
                report = json.loads(value[len(PROBE):])
                found.append((report["step"], report["value"]))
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


def steps(home, step):
    return [value for name, value in probes(home) if name == step]


def opened_starts(home):
    """The track ids of every audio:track-started of an opened file."""
    return [v["trackId"] for v in steps(home, "track-started") if v.get("trackId", 0) < 0]


def make_track(path):
    # Long enough to still be playing when a loaded machine gets round to looking for its
    # stream: the waits before that look add up to more than a minute at worst.
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "150",
                    "sine", "440", "vol", "0.5"], check=True, capture_output=True)


def sink_input_of(pid, env):
    """Whether the sound server holds a stream of process `pid`."""
    listed = subprocess.run(["pactl", "list", "sink-inputs"], env=env, capture_output=True,
                            text=True).stdout
    return 'application.process.id = "%d"' % pid in listed


def check_errors(home):
    errors = steps(home, "error")
    if errors:
        e2e.fail("the page failed: %r" % errors)


class Case:
    """A HOME with Music/tone.flac, and the program started there with the "opened" page."""

    def __init__(self, home, env=None):
        self.home = home
        self.music = os.path.join(home, "Music")
        os.makedirs(self.music)
        self.song = os.path.join(self.music, "tone.flac")
        make_track(self.song)
        self.env = env if env is not None else e2e.base_env(home)
        self.env["ZUNO_E2E_PAGE"] = "opened"
        self.proc = None

    def start(self, *args):
        self.proc = e2e.start(self.program, self.env, *args)
        e2e.wait_for(lambda: steps(self.home, "ready") or steps(self.home, "error"), 60,
                     "the page's first report")
        check_errors(self.home)

    def wait_for_opened(self, count=1):
        e2e.wait_for(lambda: len(opened_starts(self.home)) >= count, 60,
                     "audio:track-started of an opened file")

    def stop(self):
        code = e2e.stop(self.proc)
        if code != 0:
            e2e.fail("exit code %d after SIGTERM" % code)


def second_launch(case, *args, cwd):
    began = time.monotonic()
    done = subprocess.run([case.program, *args], env=case.env, cwd=cwd, capture_output=True,
                          text=True, timeout=30)
    took = time.monotonic() - began
    if done.returncode != 0:
        e2e.fail("the second launch ended with %d: %s" % (done.returncode, done.stderr))
    if took > 10:
        e2e.fail("the second launch took %.1f s to hand over and end" % took)


def case_second_launch_file(program):
    with tempfile.TemporaryDirectory() as home:
        case = Case(home)
        case.program = program
        case.start()
        try:
            # From another working folder, by a path relative to it.
            second_launch(case, os.path.join("Music", "tone.flac"), cwd=home)
            case.wait_for_opened()
            if opened_starts(home) != [-1]:
                e2e.fail("track starts %r" % opened_starts(home))
            e2e.wait_for(lambda: sink_input_of(case.proc.pid, case.env), 20,
                         "a stream of the program on the sound server")
        finally:
            case.stop()
        if "Second launch intercepted; focusing the running instance" not in e2e.messages(home):
            e2e.fail("the running instance did not log the second launch")


def case_second_launch_folder(program):
    with tempfile.TemporaryDirectory() as home:
        answers = os.path.join(home, "answers.txt")
        with open(answers, "w") as f:
            f.write("no\n")
        case = Case(home)
        case.program = program
        case.env["ZUNO_AUTOMATION_DIALOGS"] = answers
        case.start("--automation")
        try:
            second_launch(case, "Music", cwd=home)
            case.wait_for_opened()
        finally:
            case.stop()
        if "Answered a dialog from the script" not in e2e.messages(home):
            e2e.fail("the folder question was not asked")


def case_first_start_file(program):
    with tempfile.TemporaryDirectory() as home:
        case = Case(home)
        case.program = program
        case.start(case.song)
        try:
            # Played during the setup stage, before the page listens for track starts.
            e2e.wait_for(lambda: steps(home, "playing"), 30, "the opened file playing")
            e2e.wait_for(lambda: sink_input_of(case.proc.pid, case.env), 20,
                         "a stream of the program on the sound server")
        finally:
            case.stop()
        if steps(home, "playing")[0].get("currentTrackId") != -1:
            e2e.fail("playing %r" % steps(home, "playing"))


def case_drop(program):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import window_state_e2e as windows  # noqa: E402

    display = windows.Display("1600x900x24")
    try:
        with tempfile.TemporaryDirectory() as home:
            env = {k: v for k, v in display.env.items() if not k.startswith("XDG_") or
                   k == "XDG_RUNTIME_DIR"}
            env.update(HOME=home, LANG="C.UTF-8")
            env.pop("ZUNO_SAFE_MODE", None)
            env.pop("GDK_SCALE", None)
            case = Case(home, env)
            case.program = program
            case.start()
            source = None
            try:
                window = windows.wait_for(lambda: windows.program_window(display, case.proc.pid),
                                          40, "the program's window")
                display.run("xdotool", "windowmove", window, "400", "0")
                x, y, width, height = windows.wait_for(
                    lambda: (lambda g: g if g[0] >= 400 else None)(windows.geometry(display,
                                                                                    window)),
                    20, "the window at its place")

                def drag(start, end):
                    display.run("xdotool", "mousemove", str(start[0]), str(start[1]))
                    time.sleep(0.2)
                    display.run("xdotool", "mousedown", "1")
                    for i in range(1, 21):
                        px = start[0] + (end[0] - start[0]) * i // 20
                        py = start[1] + (end[1] - start[1]) * i // 20
                        display.run("xdotool", "mousemove", str(px), str(py))
                        time.sleep(0.05)
                    time.sleep(0.3)
                    display.run("xdotool", "mouseup", "1")
                    time.sleep(0.5)

                # The page's own image dragged across the page: nothing navigates.
                drag((x + 60, y + 100), (x + width // 2, y + height // 2))
                source = subprocess.Popen(["/usr/bin/python3", "-c", DRAG_SOURCE,
                                           "file://" + case.song], env=display.env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                windows.wait_for(lambda: '"drag source"' in display.run("xwininfo", "-root",
                                                                       "-tree"),
                                 20, "the drag source window")
                time.sleep(0.5)
                drag((100, 100), (x + width // 2, y + height // 2))
                case.wait_for_opened()
            finally:
                if source is not None:
                    source.terminate()
                    source.wait(10)
                case.stop()
            check_errors(home)
            if len(steps(home, "ready")) != 1:
                e2e.fail("the page was loaded %d times" % len(steps(home, "ready")))
            if "Blocked a navigation away from the app" in e2e.messages(home):
                e2e.fail("a drop tried to navigate the page")
    finally:
        display.close()


CASES = {"second_launch_file": case_second_launch_file,
         "second_launch_folder": case_second_launch_folder,
         "first_start_file": case_first_start_file, "drop": case_drop}


def main():
    program, case = sys.argv[1], sys.argv[2]
    if case != "drop" and not os.environ.get("DISPLAY"):
        print("no X display: skipped")
        sys.exit(e2e.SKIP)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    CASES[case](program)
    print("ok")


if __name__ == "__main__":
    main()
