#!/usr/bin/python3
"""End-to-end check of the tray in the real program.

Usage: tray_e2e.py <zuno_player_e2e> <zuno-library-seed> <case>

Each case runs the program on an X server of its own with openbox, the PulseAudio null sink of
the test run and a D-Bus session of its own. The window is closed as the window manager's close
button closes it: openbox sends WM_DELETE_WINDOW (asked with _NET_CLOSE_WINDOW, which needs no
keyboard focus, so a busy machine cannot send the keys elsewhere). A stand-in panel (the
status-notifier watcher of tests/support) plays the desktop's panel where a case has one, and
this script reads and clicks the item's menu over the bus as a panel does.

Cases:
  close_to_tray             with the panel and closeToTray on: the closed window hides, the music
                            plays on, the menu's show row brings the window back and its quit row
                            ends the program with status 0 in the ordered shutdown;
  no_panel                  closeToTray on without a panel: one warning, and closing ends the
                            program with status 0;
  start_minimized_no_panel  startMinimized on without a panel: the window is shown.
"""
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media_controls_e2e as media  # noqa: E402  (the library of two tracks, the page's reports)
import startup_e2e as e2e  # noqa: E402  (the shared helpers of the start-up checks)
import window_state_e2e as windows  # noqa: E402  (the X server with a window manager)

WATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                       "status_notifier_watcher.py")
TARGET = "zuno_lib::integration::tray"
NO_TRAY = "No system tray; close to tray and start hidden are off"

PANEL = """
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def call(dest, path, iface, method, args):
    return bus.call_sync(dest, path, iface, method, args, None, 0, 5000, None).unpack()
items = call("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
             "org.freedesktop.DBus.Properties", "Get",
             GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher",
                                   "RegisteredStatusNotifierItems")))[0]
if not items:
    print("none"); sys.exit(0)
service, path = items[0].split("/", 1)
menu = call(service, "/" + path, "org.freedesktop.DBus.Properties", "Get",
            GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")))[0]
rows = call(service, menu, "com.canonical.dbusmenu", "GetLayout",
            GLib.Variant("(iias)", (0, -1, [])))[1][2]
if len(sys.argv) > 1:
    for row in rows:
        if row[1].get("label") == sys.argv[1]:
            call(service, menu, "com.canonical.dbusmenu", "Event",
                 GLib.Variant("(isvu)", (row[0], "clicked", GLib.Variant("i", 0), 0)))
            print("clicked"); sys.exit(0)
    print("no such row"); sys.exit(0)
print("|".join(row[1].get("label", "-") for row in rows))
"""


def panel(env, *args):
    done = subprocess.run(["/usr/bin/python3", "-c", PANEL, *args], env=env, capture_output=True,
                          text=True, timeout=30)
    return done.stdout.strip()


def tray_warnings(home):
    return [l["fields"].get("message") for l in e2e.log_lines(home)
            if l.get("target") == TARGET and str(l.get("level", "")).upper().startswith("WARN")]


def close_window(display, window):
    x11 = windows.X11(display.name)
    try:
        x11.request_close(int(window, 16))
    finally:
        x11.close()


def start_watcher(env):
    watcher = subprocess.Popen(["/usr/bin/python3", WATCHER], env=env, stdout=subprocess.PIPE,
                               text=True)
    if watcher.stdout.readline().strip() != "ready":
        e2e.fail("the stand-in panel did not start")
    return watcher


def check_close_to_tray(program, seed, env, home, display):
    media.make_library(home, seed)
    e2e.store_settings(home, "general", {"closeToTray": True})
    watcher = start_watcher(env)
    proc = e2e.start(program, env)
    code = None
    try:
        e2e.wait_for(lambda: media.seen(home, "status", {"status": "playing",
                                                         "currentTrackId": 1}), 60, "playing")
        e2e.wait_for(lambda: "Pause" in panel(env).split("|"), 30,
                     "the tray's menu with the pause row")
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is not None, 30,
                     "the window")
        close_window(display, windows.program_window(display, proc.pid))
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is None, 30,
                     "the window hidden to the tray")
        if proc.poll() is not None:
            e2e.fail("the program ended on close")
        e2e.wait_for(lambda: "Show Zuno" in panel(env).split("|"), 30, "the show row")
        e2e.wait_for(lambda: media.playerctl(env, "status") == (0, "Playing"), 30,
                     "the music playing on")
        if media.seen(home, "status", {"status": "paused", "currentTrackId": 1}):
            e2e.fail("playback paused on close")
        if panel(env, "Show Zuno") != "clicked":
            e2e.fail("no show row to click")
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is not None, 30,
                     "the window shown by the menu")
        if panel(env, "Quit Zuno") != "clicked":
            e2e.fail("no quit row to click")
        try:
            code = proc.wait(60)
        except subprocess.TimeoutExpired:
            e2e.fail("the program did not end after the quit row")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        watcher.terminate()
        watcher.wait(10)
    if code != 0:
        e2e.fail("exit status %r after the quit row" % code)
    e2e.expect_shutdown_lines(home)
    if tray_warnings(home):
        e2e.fail("warnings of the tray: %r" % tray_warnings(home))


def check_no_panel(program, seed, env, home, display):
    e2e.first_run(program, env, home)
    e2e.store_settings(home, "general", {"closeToTray": True})
    earlier = len(tray_warnings(home))  # the first run's, without a panel too
    proc = e2e.start(program, env)
    try:
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is not None, 30,
                     "the window")
        close_window(display, windows.program_window(display, proc.pid))
        try:
            code = proc.wait(60)
        except subprocess.TimeoutExpired:
            e2e.fail("closing did not end the program without a tray")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    if code != 0:
        e2e.fail("exit status %d after closing" % code)
    if tray_warnings(home)[earlier:] != [NO_TRAY]:
        e2e.fail("warnings of the tray: %r" % tray_warnings(home)[earlier:])


def check_start_minimized_no_panel(program, seed, env, home, display):
    e2e.first_run(program, env, home)
    e2e.store_settings(home, "general", {"startMinimized": True})
    earlier = len(tray_warnings(home))
    proc = e2e.start(program, env)
    try:
        e2e.wait_for(lambda: windows.program_window(display, proc.pid) is not None, 30,
                     "the window shown without a tray")
    finally:
        code = e2e.stop(proc)
    if code != 0:
        e2e.fail("exit status %d after SIGTERM" % code)
    if tray_warnings(home)[earlier:] != [NO_TRAY]:
        e2e.fail("warnings of the tray: %r" % tray_warnings(home)[earlier:])


CASES = {"close_to_tray": check_close_to_tray, "no_panel": check_no_panel,
         "start_minimized_no_panel": check_start_minimized_no_panel}


def main():
    program, seed, case = sys.argv[1], sys.argv[2], sys.argv[3]
    if case not in CASES:
        e2e.fail("unknown case " + case)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    display = windows.Display("1280x800x24")
    try:
        with tempfile.TemporaryDirectory() as home:
            env = e2e.base_env(home)
            env["DISPLAY"] = display.name
            if case == "close_to_tray":
                env["ZUNO_E2E_PAGE"] = "media"
            CASES[case](program, seed, env, home, display)
    finally:
        display.close()
    print("ok")


if __name__ == "__main__":
    main()
