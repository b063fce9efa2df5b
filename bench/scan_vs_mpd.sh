#!/usr/bin/env bash
# A first scan of one folder by scan_folder and MPD's full database build of the same folder, in
# the same run, and the ratio of their files per second.
#
# Usage: scan_vs_mpd.sh SCAN_FOLDER_PROGRAM DIR [scan_folder options...]
#
# scan_folder runs first and prints its own figures. Then MPD starts with a fresh database on a
# loopback port with a null output; having no database, it builds one of the whole folder at
# start, queued before it first answers. The build is timed from that first answer (MPD's
# loading of its libraries, some 300 ms, left out) until `mpc status` no longer shows
# "Updating DB", polled every 20 ms; the build's first few milliseconds, before the first answer,
# are not counted, which favours MPD slightly. Both speeds use the number of audio files
# scan_folder saw, so the ratio is the ratio of the two times. Without mpd or mpc on PATH the
# pairing is skipped with a note.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: scan_vs_mpd.sh SCAN_FOLDER_PROGRAM DIR [scan_folder options...]" >&2
  exit 2
fi
program=$1
dir=$(cd "$2" && pwd -P)
shift 2

ours=$("$program" "$dir" "$@")
printf '%s\n' "$ours"
files=$(printf '%s\n' "$ours" | sed -n 's/^files seen=\([0-9]*\) .*/\1/p')
ours_wall=$(printf '%s\n' "$ours" | sed -n 's/^first scan wall=\([0-9.]*\)s .*/\1/p')
if [ -z "$files" ] || [ -z "$ours_wall" ]; then
  echo "scan_vs_mpd: could not read scan_folder's figures" >&2
  exit 1
fi

if ! command -v mpd >/dev/null 2>&1 || ! command -v mpc >/dev/null 2>&1; then
  echo "mpd: not installed (scripts/setup installs mpd and mpc); no pairing"
  exit 0
fi

work=$(mktemp -d /tmp/zuno-mpd-bench-XXXXXX)
mpd_pid=
cleanup() {
  if [ -n "$mpd_pid" ]; then
    kill "$mpd_pid" 2>/dev/null || true
    wait "$mpd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A free loopback port, chosen by the kernel.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/mpd.conf" <<EOF
music_directory "$dir"
db_file "$work/database"
log_file "$work/log"
pid_file "$work/pid"
bind_to_address "127.0.0.1"
port "$port"
auto_update "no"
zeroconf_enabled "no"
audio_output {
  type "null"
  name "null"
  mixer_type "none"
}
EOF

now_ns() { date +%s%N; }
mpc_status() { mpc -h 127.0.0.1 -p "$port" status 2>/dev/null; }

start=$(now_ns)
mpd --no-daemon "$work/mpd.conf" >"$work/stdout" 2>&1 &
mpd_pid=$!

# Up to five minutes for MPD to answer, then for its build to end.
deadline=$(($(date +%s) + 300))
answered=
while :; do
  if ! kill -0 "$mpd_pid" 2>/dev/null; then
    echo "scan_vs_mpd: mpd exited early:" >&2
    cat "$work/stdout" "$work/log" >&2 2>/dev/null || true
    exit 1
  fi
  if status=$(mpc_status); then
    [ -n "$answered" ] || answered=$(now_ns)
    if ! grep -q '^Updating DB' <<<"$status"; then
      break
    fi
  fi
  if [ "$(date +%s)" -gt "$deadline" ]; then
    echo "scan_vs_mpd: mpd's database build did not end within five minutes" >&2
    exit 1
  fi
  sleep 0.02
done
end=$(now_ns)
songs=$(mpc -h 127.0.0.1 -p "$port" stats | sed -n 's/^Songs: *\([0-9]*\).*/\1/p')

/usr/bin/python3 - "$files" "$ours_wall" "$start" "$answered" "$end" "$songs" <<'PY'
import sys
files, ours_wall = int(sys.argv[1]), float(sys.argv[2])
start, answered, end = (int(v) for v in sys.argv[3:6])
songs = sys.argv[6]
mpd_wall = (end - answered) / 1e9
ours = files / ours_wall if ours_wall > 0 else 0.0
theirs = files / mpd_wall if mpd_wall > 0 else 0.0
print(f"mpd database build wall={mpd_wall:.3f}s files/s={theirs:.0f} songs={songs} "
      f"(timed from its first answer; start-up before it {(answered - start) / 1e6:.0f} ms)")
print(f"ratio={ours / theirs if theirs > 0 else 0.0:.2f}x (scan_folder {ours:.0f} files/s, "
      f"mpd {theirs:.0f} files/s, goal 4x)")
PY
