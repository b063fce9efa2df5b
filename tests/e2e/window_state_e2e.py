#!/usr/bin/python3
"""End-to-end checks of the main window's place across runs, on the real program.

Usage: window_state_e2e.py <zuno_player_e2e> <case>

Each case starts an X server of its own (Xvfb at the case's resolution, openbox as its window
manager) and runs the program with a temporary HOME under a D-Bus session of its own, with the
test page that reports ready at once. The window is read back with xwininfo and xprop; it is
moved with xdotool and maximized with the window manager's own request (_NET_WM_STATE).
"""
import ctypes
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


class Display:
    """Xvfb on a free display with openbox; `commands` shape the display before openbox."""

    def __init__(self, screen, commands=()):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-noreset",
                                      "-nolisten", "tcp"], pass_fds=[write_end],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    fail("Xvfb reported no display")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        for command in commands:
            subprocess.run(command, env=self.env, check=True, stdout=subprocess.DEVNULL)
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run("xprop", "-root",
                                                                       "_NET_SUPPORTING_WM_CHECK"),
                 30, "openbox")

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True).stdout

    def close(self):
        for proc in (self.openbox, self.xvfb):
            proc.terminate()
            proc.wait(10)


class X11:
    """The requests xdotool 3.2016 lacks: asking the window manager to maximize or close."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    def __init__(self, display_name):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.lib.XOpenDisplay(display_name.encode())
        if not self.display:
            fail("cannot open " + display_name)

    def atom(self, name):
        return self.lib.XInternAtom(self.display, name.encode(), 0)

    def send_to_window_manager(self, window, message_type, data):
        event = (ctypes.c_long * 24)()
        message = X11.ClientMessage.from_buffer(event)
        message.type = 33  # ClientMessage
        message.send_event = 1
        message.window = window
        message.message_type = self.atom(message_type)
        message.format = 32
        for i, value in enumerate(data):
            message.data[i] = value
        mask = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
        self.lib.XSendEvent(self.display, self.lib.XDefaultRootWindow(self.display), 0, mask,
                            ctypes.addressof(event))
        self.lib.XFlush(self.display)

    def set_maximized(self, window, on):
        self.send_to_window_manager(window, "_NET_WM_STATE", [
            1 if on else 0, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
            self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1])

    def request_close(self, window):
        """The window manager's close, as its close button or alt+F4: WM_DELETE_WINDOW."""
        self.send_to_window_manager(window, "_NET_CLOSE_WINDOW", [0, 2])

    def close(self):
        self.lib.XCloseDisplay(self.display)


def program_window(display, pid):
    """The id of the mapped window titled Zuno of process `pid`, or None."""
    for line in display.run("xwininfo", "-root", "-tree").splitlines():
        if '"Zuno"' not in line:
            continue
        window = line.split()[0]
        if not display.run("xprop", "-id", window, "_NET_WM_PID").strip().endswith("= %d" % pid):
            continue
        if "IsViewable" in display.run("xwininfo", "-id", window):
            return window
    return None


def geometry(display, window):
    info = display.run("xwininfo", "-id", window)

    def number(label):
        match = re.search(label + r":\s+(-?\d+)", info)
        return int(match.group(1)) if match else None
    return (number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height"))


def maximized(display, window):
    state = display.run("xprop", "-id", window, "_NET_WM_STATE")
    return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state


class Run:
    """The program on `display` with its HOME at `home`."""

    def __init__(self, program, display, home):
        env = {k: v for k, v in display.env.items() if not k.startswith("XDG_") or
               k == "XDG_RUNTIME_DIR"}
        env.update(HOME=home, LANG="C.UTF-8", ZUNO_E2E_PAGE="ready")
        env.pop("ZUNO_SAFE_MODE", None)
        env.pop("GDK_SCALE", None)
        self.display = display
        self.proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = wait_for(lambda: program_window(display, self.proc.pid), 40,
                               "the program's window")

    def geometry(self):
        return geometry(self.display, self.window)

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            code = self.proc.wait(40)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("the program did not end after SIGTERM")
        if code != 0:
            fail("exit code %d" % code)


def config(home):
    folder = os.path.join(home, ".config", "zuno")
    os.makedirs(folder, exist_ok=True)
    return folder


def state_file(home):
    return os.path.join(config(home), ".window-state.json")


def write_state(home, text):
    with open(state_file(home), "w", encoding="utf-8") as f:
        f.write(text)


def record(x, y, width, height, is_maximized=False):
    return json.dumps({"x": x, "y": y, "width": width, "height": height,
                       "maximized": is_maximized, "fullscreen": False})


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


def case_same_place(program):
    display = Display("2560x1440x24")
    x11 = X11(display.name)
    try:
        with tempfile.TemporaryDirectory() as home:
            run = Run(program, display, home)
            # Wholly on the screen: a window partly off it is brought back inside.
            display.run("xdotool", "windowsize", run.window, "700", "400")
            display.run("xdotool", "windowmove", run.window, "1800", "1000")
            wait_for(lambda: run.geometry() == (1800, 1000, 700, 400), 10, "the moved window")
            x11.set_maximized(int(run.window, 16), True)
            wait_for(lambda: maximized(display, run.window), 10, "the maximized window")
            run.stop()
            with open(state_file(home), encoding="utf-8") as f:
                saved = json.load(f)
            if saved != json.loads(record(1800, 1000, 700, 400, True)):
                fail("saved %r" % saved)

            again = Run(program, display, home)
            wait_for(lambda: maximized(display, again.window), 10, "maximized again")
            x11.set_maximized(int(again.window, 16), False)
            wait_for(lambda: again.geometry() == (1800, 1000, 700, 400), 10,
                     "the old place and size after un-maximize (now %r)" % (again.geometry(),))
            again.stop()
    finally:
        x11.close()
        display.close()


def case_smaller_screen(program):
    display = Display("1280x720x24")
    try:
        with tempfile.TemporaryDirectory() as home:
            write_state(home, record(1800, 1000, 1280, 800))
            run = Run(program, display, home)
            rect = wait_for(lambda: run.geometry() if inside(run.geometry(), (0, 0, 1280, 720))
                            else None, 10, "the window inside the work area")
            if rect[2] > 1280 or rect[3] > 720:
                fail("the window is %r" % (rect,))
            run.stop()
    finally:
        display.close()


def case_monitor_gone(program):
    # The right of the two monitors is gone: the screen keeps its width, but only the left
    # monitor remains declared.
    display = Display("3840x1080x24",
                      [["xrandr", "--setmonitor", "LEFT", "1920/508x1080/286+0+0", "screen"]])
    try:
        with tempfile.TemporaryDirectory() as home:
            write_state(home, record(2500, 100, 1024, 680))
            run = Run(program, display, home)
            wait_for(lambda: inside(run.geometry(), (0, 0, 1920, 1080)), 10,
                     "the window on the left monitor (now %r)" % (run.geometry(),))
            run.stop()
    finally:
        display.close()


def case_compact_size(program):
    display = Display("1920x1080x24")
    try:
        with tempfile.TemporaryDirectory() as home:
            write_state(home, record(300, 700, 380, 84))
            with open(os.path.join(config(home), "window-layout.json"), "w") as f:
                f.write('{"full":{"placement":{"x":100,"y":120,"width":1280,"height":800},'
                        '"maximized":false},"last_mini":"miniBar","minis":{}}')
            run = Run(program, display, home)
            wait_for(lambda: run.geometry() == (100, 120, 1280, 800), 10,
                     "the full geometry (now %r)" % (run.geometry(),))
            run.stop()
    finally:
        display.close()


def case_bad_file(program):
    display = Display("1920x1080x24")
    try:
        for text in ["{\"x\":", record(10, 10, 900, 600) + " " * (16385 - len(record(10, 10, 900, 600)))]:
            with tempfile.TemporaryDirectory() as home:
                write_state(home, text)
                run = Run(program, display, home)
                wait_for(lambda: run.geometry()[2:] == (1024, 680), 10,
                         "the creation size (now %r)" % (run.geometry(),))
                run.stop()
    finally:
        display.close()


CASES = {"same_place": case_same_place, "smaller_screen": case_smaller_screen,
         "monitor_gone": case_monitor_gone, "compact_size": case_compact_size,
         "bad_file": case_bad_file}


def main():
    program, case = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "openbox", "xdotool", "xrandr", "xwininfo", "xprop"):
        if subprocess.run(["which", tool], capture_output=True).returncode != 0:
            print("%s is missing (scripts/setup installs it)" % tool, file=sys.stderr)
            sys.exit(1)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    CASES[case](program)
    print("ok")


if __name__ == "__main__":
    main()
