#!/usr/bin/env bash
# A second launch naming one file, to audio:track-started in the running instance: starts the
# e2e build of the player with its "opened" page (which logs each track start with the
# wall-clock time it reached the page), then 20 times runs `zuno_player_e2e song.flac` from the
# song's folder and prints p50/p95 of exec to track start and of the second process's own run.
# Goals: p95 within 400 ms and 150 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${ZUNO_E2E_PROGRAM:-$here/../zuno_player/zuno_player_e2e}
runs=${ZUNO_BENCH_RUNS:-20}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
if [ "${ZUNO_BENCH_BUS:-}" != 1 ]; then
  ZUNO_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

home=$(mktemp -d /tmp/zuno-bench-second-launch.XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME=$home ZUNO_E2E_PAGE=opened
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME ZUNO_SAFE_MODE
mkdir -p "$home/Music"
sox -n -r 44100 -c 2 -b 16 "$home/Music/song.flac" synth 5 sine 440 vol 0.5

# Not exec: the trap above removes the home folder once the timing is done.
/usr/bin/python3 - "$program" "$home" "$runs" <<'PY'
import json, os, subprocess, sys, time

program, home, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
logs = os.path.join(home, ".local/state/zuno/logs")

def probes(step):
    found = []
    def collect(pairs):
        for _, value in pairs:
            if isinstance(value, str) and value.startswith("open probe "):
                report = json.loads(value[len("open probe "):])
                if report["step"] == step:
                    found.append(report["value"])
        return dict(pairs)
    if os.path.isdir(logs):
        for name in sorted(os.listdir(logs)):
            with open(os.path.join(logs, name), encoding="utf-8", errors="replace") as f:
                for raw in f:
                    try:
                        json.loads(raw, object_pairs_hook=collect)
                    except ValueError:
                        pass
    return found

def wait(predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.02)
    sys.exit("bench_second_launch: timed out")

def pct(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))]

primary = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    wait(lambda: probes("ready"), 60)
    music = os.path.join(home, "Music")
    started_at, own = [], []
    for i in range(runs + 1):
        before = len(probes("track-started"))
        exec_ms = time.time() * 1000
        began = time.monotonic()
        subprocess.run([program, "song.flac"], cwd=music, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        own_ms = (time.monotonic() - began) * 1000
        wait(lambda: len(probes("track-started")) > before, 30)
        latency = probes("track-started")[-1]["at"] - exec_ms
        if i > 0:  # the first run warms the caches
            started_at.append(latency)
            own.append(own_ms)
        time.sleep(0.3)
finally:
    primary.terminate()
    primary.wait(30)
load = open("/proc/loadavg").read().split()[:3]
print("second launch to audio:track-started over %d runs: p50 %.0f ms, p95 %.0f ms (goal p95 <= 400 ms)"
      % (runs, pct(started_at, 0.5), pct(started_at, 0.95)))
print("second process's own run: p50 %.0f ms, p95 %.0f ms (goal p95 <= 150 ms)"
      % (pct(own, 0.5), pct(own, 0.95)))
print("load average: " + " ".join(load))
PY
