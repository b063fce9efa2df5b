#!/usr/bin/env bash
# Exec to window shown: starts the e2e build of the player (its page calls app_ready at once)
# ten times over one empty library and prints each time and the median, in milliseconds.
# Goal: under 1000 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${ZUNO_E2E_PROGRAM:-$here/../zuno_player/zuno_player_e2e}
runs=${ZUNO_BENCH_RUNS:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
if [ "${ZUNO_BENCH_BUS:-}" != 1 ]; then
  ZUNO_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

home=$(mktemp -d /tmp/zuno-bench-startup.XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME=$home ZUNO_E2E_PAGE=ready
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME ZUNO_SAFE_MODE

viewable() { xwininfo -name Zuno 2>/dev/null | grep -q IsViewable; }

one_run() {
  local start end pid
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  until viewable; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "bench_startup: the program ended before showing its window" >&2
      exit 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  while viewable; do sleep 0.01; done
  echo $(((end - start) / 1000000))
}

one_run >/dev/null  # creates the empty library; not counted
times=()
for i in $(seq 1 "$runs"); do
  t=$(one_run)
  times+=("$t")
  echo "run $i: ${t} ms"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "exec to window shown over $runs runs: median ${sorted[$((runs / 2))]} ms, min ${sorted[0]} ms, max ${sorted[$((runs - 1))]} ms (goal < 1000 ms)"
