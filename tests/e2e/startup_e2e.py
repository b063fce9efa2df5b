#!/usr/bin/python3
"""End-to-end start-up and shutdown checks of the real program.

Usage: startup_e2e.py <zuno_player_e2e> <case>

Each case runs the program with a temporary HOME under a D-Bus session of its own (so parallel
cases never see each other as a running instance), on the X display of the test run and the
PulseAudio null sink when there is one. The e2e build of the program serves test pages: with
ZUNO_E2E_PAGE=ready the page calls app_ready at once, with ZUNO_E2E_PAGE=silent it never does.
"""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
STEPS = ["session", "volume", "syncer", "engine", "history", "database"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def base_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
    env["HOME"] = home
    env["LANG"] = "C.UTF-8"
    env.pop("ZUNO_SAFE_MODE", None)
    return env


def log_lines(home):
    folder = os.path.join(home, ".local/state/zuno/logs")
    lines = []
    if not os.path.isdir(folder):
        return lines
    for name in sorted(os.listdir(folder)):
        if name.startswith("zuno.") and name.endswith(".log"):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for raw in f:
                    try:
                        lines.append(json.loads(raw))
                    except ValueError:
                        pass
    return lines


def messages(home):
    return [line.get("fields", {}).get("message") for line in log_lines(home)]


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def window_viewable(env, pid, title="Zuno"):
    """Whether a window titled `title` of process `pid` is mapped (other cases may share the
    display)."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True, text=True)
    for line in tree.stdout.splitlines():
        if '"%s"' % title not in line:
            continue
        window = line.split()[0]
        owner = subprocess.run(["xprop", "-id", window, "_NET_WM_PID"], env=env,
                               capture_output=True, text=True).stdout
        if not owner.strip().endswith("= %d" % pid):
            continue
        info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True)
        if "IsViewable" in info.stdout:
            return True
    return False


def start(program, env, *args):
    return subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)


def stop(proc, timeout=30):
    proc.send_signal(signal.SIGTERM)
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail("the program did not end after SIGTERM")


def expect_shutdown_lines(home, timed_out_step=None):
    lines = log_lines(home)
    seen = [(l["fields"].get("message"), l["fields"].get("step")) for l in lines
            if l.get("target") == "zuno_lib::app::shutdown"]
    expected = []
    for step in STEPS:
        message = "shutdown step timed out; moving on" if step == timed_out_step else "shutdown step done"
        expected.append((message, step))
    expected.append(("shutdown complete", None))
    if seen != expected:
        fail("shutdown lines %r, expected %r" % (seen, expected))
    if messages(home).count("Zuno application cleanly terminated") != 1:
        fail("no single final line")
    return lines


def case_ready(program):
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "ready"
        proc = start(program, env)
        wait_for(lambda: "bootstrap complete" in messages(home), 30, "bootstrap complete")
        for folder in [".config/zuno/themes", ".config/zuno/backgrounds", ".config/zuno/css/themes",
                       ".config/zuno/backups", ".local/share/zuno/covers", ".local/state/zuno/logs"]:
            if not os.path.isdir(os.path.join(home, folder)):
                fail("missing folder " + folder)
        done = [l["fields"].get("stage") for l in log_lines(home)
                if l["fields"].get("message") == "bootstrap stage done"]
        if done != ["database", "audio_engine", "services", "window"]:
            fail("stage lines %r" % done)
        complete = [l for l in log_lines(home) if l["fields"].get("message") == "bootstrap complete"][0]
        if "has_audio_output" not in complete["fields"]:
            fail("bootstrap complete without has_audio_output")
        db = os.path.join(home, ".config/zuno/library.db")
        if not os.path.isfile(db):
            fail("no library.db")
        check_migrations(db)
        # Shown by app_ready, well before the 10-second fall-back.
        wait_for(lambda: window_viewable(env, proc.pid), 20, "the window to be shown after app_ready")
        if "Frontend never reported ready; showing the window anyway" in messages(home):
            fail("the fall-back showed the window")

        second = subprocess.run([program, "one.flac", "two.flac"], env=env, capture_output=True,
                                timeout=30)
        if second.returncode != 0:
            fail("second launch ended with %d" % second.returncode)
        wait_for(lambda: any(l["fields"].get("message") ==
                             "Second launch intercepted; focusing the running instance" and
                             l["fields"].get("arg_count") == 3 for l in log_lines(home)),
                 10, "the second-launch line with arg_count 3")
        if proc.poll() is not None:
            fail("the first instance ended")
        code = stop(proc)
        if code != 0:
            fail("exit code %d after SIGTERM" % code)
        expect_shutdown_lines(home)


def check_migrations(db):
    import sqlite3
    connection = sqlite3.connect("file:%s?mode=ro" % db, uri=True)
    try:
        tables = [r[0] for r in connection.execute("select name from sqlite_master where type='table'")]
        if "_schema_migrations" not in tables:
            fail("library.db has no migration record")
        count = connection.execute(
            "select count(*) from _schema_migrations where success = 1").fetchone()[0]
    finally:
        connection.close()
    # Every migration of the store's folder has run once.
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "zuno-store",
                          "migrations")
    expected = len([name for name in os.listdir(folder) if name.endswith(".sql")])
    if count != expected:
        fail("library.db has %d migrations, not %d" % (count, expected))


def descendants(pid):
    """Process ids of every descendant of `pid` (the web view's helper processes)."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        parents[int(entry)] = int(stat.rsplit(")", 1)[1].split()[1])
    found, frontier = [], [pid]
    while frontier:
        parent = frontier.pop()
        children = [child for child, ppid in parents.items() if ppid == parent]
        found.extend(children)
        frontier.extend(children)
    return found


def environment_of(pid):
    try:
        with open("/proc/%d/environ" % pid, "rb") as f:
            return dict(item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item)
    except OSError:
        return {}


def case_settings(program):
    """Stored settings reach the start: the log level and the renderer switch."""
    import sqlite3
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "ready"
        env.pop("WEBKIT_DISABLE_DMABUF_RENDERER", None)
        env.pop("ZUNO_LOG", None)
        proc = start(program, env)
        wait_for(lambda: "bootstrap complete" in messages(home), 30, "bootstrap complete")
        if stop(proc) != 0:
            fail("bad exit code of the first run")
        connection = sqlite3.connect(os.path.join(home, ".config/zuno/library.db"))
        with connection:
            connection.execute('insert or replace into settings ("group", json, updated_at) '
                               'values (?, ?, 0)',
                               ("advanced", '{"logLevel":"debug","webkitDmabufWorkaround":"always"}'))
        connection.close()
        first_run = len(log_lines(home))

        proc = start(program, env)
        wait_for(lambda: "bootstrap complete" in messages(home)[first_run:], 30,
                 "bootstrap complete of the second run")
        changed = [l for l in log_lines(home)[first_run:]
                   if l["fields"].get("message") == "Log level changed"]
        if not changed or changed[0]["fields"].get("level") != "debug":
            fail("no log level change to debug: %r" % changed)
        wait_for(lambda: window_viewable(env, proc.pid), 8, "the window")
        helpers = [environment_of(child) for child in descendants(proc.pid)]
        if not helpers:
            fail("no web view helper process")
        if not all(h.get(b"WEBKIT_DISABLE_DMABUF_RENDERER") == b"1" for h in helpers):
            fail("the web view was started without the renderer switch")
        if stop(proc) != 0:
            fail("bad exit code")


def case_silent(program):
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "silent"
        proc = start(program, env)
        wait_for(lambda: "bootstrap complete" in messages(home), 30, "bootstrap complete")
        started = time.monotonic()
        wait_for(lambda: window_viewable(env, proc.pid), 20, "the window to be shown by the ready time-out")
        if time.monotonic() - started < 8:
            fail("the window was shown before the ready time-out")
        # The log is written by its own thread, so the line can trail the window by a moment.
        wait_for(lambda: "Frontend never reported ready; showing the window anyway" in messages(home),
                 5, "the fall-back line")
        if stop(proc) != 0:
            fail("bad exit code")
        expect_shutdown_lines(home)


def case_hung_engine(program):
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "ready"
        env["ZUNO_E2E_HANG_ENGINE_STOP"] = "1"
        proc = start(program, env)
        wait_for(lambda: "bootstrap complete" in messages(home), 30, "bootstrap complete")
        stop(proc)
        lines = expect_shutdown_lines(home, timed_out_step="engine")
        timed_out = [l for l in lines if l["fields"].get("message") == "shutdown step timed out; moving on"][0]
        if timed_out["fields"].get("elapsed_ms", 0) < 3000:
            fail("the engine step timed out after %r ms" % timed_out["fields"].get("elapsed_ms"))


def case_corrupt_db(program):
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        db, junk = write_junk_database(home)
        run = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
        if run.returncode != 1:
            fail("exit code %d, expected 1" % run.returncode)
        if "Zuno could not open its library database." not in run.stderr:
            fail("no database text on stderr: %r" % run.stderr)
        if "could not open the library database: " not in run.stderr:
            fail("no summary on stderr")
        with open(db, "rb") as f:
            if f.read() != junk:
                fail("library.db was changed")
        if "Zuno failed to start" not in messages(home):
            fail("the failure line was not flushed to the log")


def case_registry_faults(program):
    """A command described twice, or routed without a description, stops the start before
    anything is served: the tab-led line on stderr and in the log, exit status 1, no database."""
    faults = {
        "duplicate": "\tCommand 'play_track' is registered multiple times. Remove the duplicate "
                     "registration.",
        "undescribed": "\tCommand 'play_everything' is routed without a description. Describe it "
                       "in its declaration.",
    }
    for fault, line in faults.items():
        with tempfile.TemporaryDirectory() as home:
            env = base_env(home)
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
            env["ZUNO_E2E_REGISTRY"] = fault
            run = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
            if run.returncode != 1:
                fail("%s: exit code %d, expected 1: %r" % (fault, run.returncode, run.stderr))
            if "could not build the application: " + line not in run.stderr:
                fail("%s: no summary with the line on stderr: %r" % (fault, run.stderr))
            failures = [l for l in log_lines(home)
                        if l.get("fields", {}).get("message") == "Zuno failed to start"]
            if len(failures) != 1 or line not in failures[0]["fields"].get("error", ""):
                fail("%s: the failure line was not logged with the fault" % fault)
            if os.path.exists(os.path.join(home, ".config/zuno/library.db")):
                fail("%s: the start went on to open the library" % fault)


def write_junk_database(home):
    config = os.path.join(home, ".config/zuno")
    os.makedirs(config)
    junk = bytes(random.Random(20).getrandbits(8) for _ in range(64 * 1024))
    db = os.path.join(config, "library.db")
    with open(db, "wb") as f:
        f.write(junk)
    return db, junk


def case_corrupt_db_sigterm(program):
    """The failure dialog is up; an exit signal closes it and the process ends as OK would."""
    for sig in [signal.SIGTERM, signal.SIGINT]:
        with tempfile.TemporaryDirectory() as home:
            env = base_env(home)
            db, junk = write_junk_database(home)
            proc = start(program, env)
            wait_for(lambda: window_viewable(env, proc.pid, "Zuno could not start"), 30,
                     "the start-up failure dialog")
            if proc.poll() is not None:
                fail("the program ended with the dialog up")
            proc.send_signal(sig)
            try:
                code = proc.wait(2)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                fail("the dialog stayed up for 2 s after %s" % sig.name)
            if code != 1:
                fail("exit code %d after %s, expected 1" % (code, sig.name))
            found = messages(home)
            for line in ["Zuno failed to start", "Startup error dialog closed"]:
                if line not in found:
                    fail("%s: the line %r was not flushed to the log: %r" % (sig.name, line, found))
            with open(db, "rb") as f:
                if f.read() != junk:
                    fail("library.db was changed")


NOBODY = 65534


def as_nobody(command):
    """The command run as `nobody` when this runs as root, who may write any file."""
    if os.geteuid() != 0:
        return command
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--"] + command


def case_readonly_db(program):
    """A write-protected library.db in a writable folder fails the database stage by name.

    As root (tests and CI) the file's mode stops nobody, so the program runs as `nobody`
    through setpriv, with a session bus of its own; run as another user it runs as that user."""
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XDG_RUNTIME_DIR", None)
        # A first run makes a complete database; without a display it ends at the window stage.
        first = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
        db = os.path.join(home, ".config/zuno/library.db")
        if first.returncode != 1 or "Database ready" not in messages(home):
            fail("the first run made no database (%d): %r" % (first.returncode, first.stderr))
        first_run = len(log_lines(home))
        if os.geteuid() == 0:
            for root, folders, files in os.walk(home):
                for name in folders + files:
                    os.lchown(os.path.join(root, name), NOBODY, NOBODY)
            os.chown(home, NOBODY, NOBODY)
        os.chmod(db, 0o444)
        with open(db, "rb") as f:
            before = f.read()
        probe = subprocess.run(as_nobody(["sh", "-c", 'test ! -w "$0" && test -w "$1"', db,
                                          os.path.dirname(db)]))
        if probe.returncode != 0:
            fail("could not make library.db read-only in a writable folder for the program")
        run = subprocess.run(as_nobody(["dbus-run-session", "--", program]), env=env,
                             capture_output=True, text=True, timeout=60)
        if run.returncode != 1:
            fail("exit code %d, expected 1: %r" % (run.returncode, run.stderr))
        summary = ("could not open the library database: could not open the database at '%s': "
                   "the file cannot be written" % db)
        if summary not in run.stderr:
            fail("no read-only summary on stderr: %r" % run.stderr)
        if "Zuno could not open its library database." not in run.stderr:
            fail("no database text on stderr: %r" % run.stderr)
        later = [l["fields"].get("message") for l in log_lines(home)[first_run:]]
        if "Database ready" in later:
            fail("the read-only database was reported ready")
        if "Zuno failed to start" not in later:
            fail("the failure line was not flushed to the log")
        with open(db, "rb") as f:
            if f.read() != before:
                fail("library.db was changed")


BUILTIN_SIZES = {"beyond-journey.toml": 1235, "daybreak.toml": 1217, "endless-waltz.toml": 1231,
                 "high-contrast.toml": 1230, "linen.toml": 1208, "rirev.toml": 1204,
                 "silent-eternity.toml": 1237, "void-hunter.toml": 1222}


def theme_probes(home):
    """The reports of the theme probe page, oldest first: what its own script found on the root element and in
    the start-up global. The interface line carries two `message` fields; every value is seen."""
    folder = os.path.join(home, ".local/state/zuno/logs")
    if not os.path.isdir(folder):
        return None
    found = []

    def collect(pairs):
        for key, value in pairs:
            if isinstance(value, str) and value.startswith("theme probe "):
                found.append(json.loads(value[len("theme probe "):]))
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


def store_settings(home, group, value):
    import sqlite3
    connection = sqlite3.connect(os.path.join(home, ".config/zuno/library.db"))
    with connection:
        connection.execute('insert or replace into settings ("group", json, updated_at) '
                           'values (?, ?, 0)', (group, json.dumps(value)))
    connection.close()


def first_run(program, env, home):
    """A run that makes the folders and library.db, ended at once."""
    proc = start(program, env)
    wait_for(lambda: "bootstrap complete" in messages(home), 30, "bootstrap complete")
    if stop(proc) != 0:
        fail("bad exit code of the first run")


def probe_run(program, env, home):
    before = len(theme_probes(home))
    proc = start(program, env)
    wait_for(lambda: len(theme_probes(home)) > before, 30, "the theme probe's report")
    report = theme_probes(home)[-1]
    if stop(proc) != 0:
        fail("bad exit code")
    return report


def expect_bootstrap_global(report):
    if not report["present"] or not report["frozen"]:
        fail("no frozen __ZUNO_BOOTSTRAP__: %r" % report)
    if report["enumerable"] is not False or report["listed"]:
        fail("__ZUNO_BOOTSTRAP__ is enumerable: %r" % report)


def case_theme_first_frame(program):
    """A fresh start writes the built-in themes; the page's own script finds the default theme on
    the root element and the stored language in the frozen global."""
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "theme"
        first_run(program, env, home)
        themes = os.path.join(home, ".config/zuno/themes")
        sizes = {name: os.path.getsize(os.path.join(themes, name)) for name in os.listdir(themes)}
        if sizes != BUILTIN_SIZES:
            fail("the themes folder holds %r" % sizes)
        store_settings(home, "general", {"language": "pt-BR"})
        report = probe_run(program, env, home)
        if report["background"] != "#161417" or report["colorScheme"] != "dark":
            fail("not the default theme: %r" % report)
        expect_bootstrap_global(report)
        if report["language"] != "pt-BR":
            fail("the stored language did not reach the page: %r" % report)


def case_theme_stored(program):
    """The stored active theme gives its colours; the user's stylesheet reaches the page."""
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "theme"
        first_run(program, env, home)
        store_settings(home, "appearance", {"activeThemeId": "linen"})
        with open(os.path.join(home, ".config/zuno/css/custom.css"), "w") as f:
            f.write("body{}")
        report = probe_run(program, env, home)
        if (report["background"], report["player"], report["colorScheme"]) != \
                ("#f6f1e7", "#2d2a26", "light"):
            fail("not linen's colours: %r" % report)
        expect_bootstrap_global(report)
        css = report["userCss"]
        if css != {"enabled": True, "safeMode": False, "global": "body{}", "theme": None}:
            fail("user stylesheet state %r" % css)


def case_theme_safe_mode(program):
    """Safe mode opens in the built-in theme without the user's stylesheet."""
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)
        env["ZUNO_E2E_PAGE"] = "theme"
        first_run(program, env, home)
        store_settings(home, "appearance", {"activeThemeId": "linen"})
        with open(os.path.join(home, ".config/zuno/css/custom.css"), "w") as f:
            f.write("body{}")
        env["ZUNO_SAFE_MODE"] = "1"
        report = probe_run(program, env, home)
        if report["background"] != "#161417":
            fail("safe mode did not open in rirev: %r" % report)
        css = report["userCss"]
        if css != {"enabled": True, "safeMode": True, "global": None, "theme": None}:
            fail("user stylesheet state in safe mode %r" % css)


NO_TRAY = "No system tray; close to tray and start hidden are off"


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def case_launch_at_login(program):
    """A start leaves an existing launch-at-login entry as it stands while launchAtLogin is off,
    and with the setting on writes a deleted entry again, for the program's own path."""
    with tempfile.TemporaryDirectory() as home:
        env = base_env(home)  # no XDG_CONFIG_HOME: the entry goes under ~/.config
        env["ZUNO_E2E_PAGE"] = "ready"
        first_run(program, env, home)
        entry = os.path.join(home, ".config/autostart/zuno.desktop")
        os.makedirs(os.path.dirname(entry), exist_ok=True)
        own = "[Desktop Entry]\nType=Application\nName=Zuno\nExec=zuno --quiet\n"
        with open(entry, "w", encoding="utf-8") as f:
            f.write(own)

        earlier = messages(home).count(NO_TRAY)
        proc = start(program, env)
        # No panel on this bus: the tray step, which follows the launch-at-login step, warns.
        wait_for(lambda: messages(home).count(NO_TRAY) > earlier, 30,
                 "the start's tray step, after its launch-at-login step")
        if stop(proc) != 0:
            fail("bad exit code of the run with launchAtLogin off")
        kept = read_text(entry) if os.path.isfile(entry) else None
        if kept != own:
            fail("a start with launchAtLogin off changed the entry: %r" % kept)

        store_settings(home, "general", {"launchAtLogin": True})
        os.remove(entry)
        proc = start(program, env)
        wait_for(lambda: os.path.isfile(entry), 30, "the entry written again at the start")
        if stop(proc) != 0:
            fail("bad exit code of the run with launchAtLogin on")
        # The build tree's path holds no character the entry would quote.
        expected = ("[Desktop Entry]\nType=Application\nName=Zuno\nExec=%s\nTerminal=false\n"
                    % os.path.realpath(program))
        if read_text(entry) != expected:
            fail("the written entry %r, expected %r" % (read_text(entry), expected))


CASES = {"ready": case_ready, "silent": case_silent, "hung_engine": case_hung_engine,
         "corrupt_db": case_corrupt_db, "settings": case_settings,
         "corrupt_db_sigterm": case_corrupt_db_sigterm, "readonly_db": case_readonly_db,
         "theme_first_frame": case_theme_first_frame, "theme_stored": case_theme_stored,
         "theme_safe_mode": case_theme_safe_mode, "registry_faults": case_registry_faults,
         "launch_at_login": case_launch_at_login}
NO_DISPLAY_CASES = ["corrupt_db", "readonly_db", "registry_faults"]


def main():
    program, case = sys.argv[1], sys.argv[2]
    if case not in NO_DISPLAY_CASES and not os.environ.get("DISPLAY"):
        print("no X display: skipped")
        sys.exit(SKIP)
    if os.environ.get("ZUNO_E2E_OWN_BUS") != "1":
        env = dict(os.environ, ZUNO_E2E_OWN_BUS="1")
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env))
    CASES[case](program)
    print("ok")


if __name__ == "__main__":
    main()
