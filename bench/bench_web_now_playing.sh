#!/usr/bin/env bash
# The now-playing view's cost while it sits idle in the real program under Xvfb on the PulseAudio
# null sink: the web process's CPU and the program's over 20 s (ZUNO_BENCH_SECONDS) of each case
# of tests/e2e/bench/now-playing.js (the shell alone, the turning record over each background, the
# record still, the artwork layout), with the load average. Goal: the turning record's web process
# at most 5 % of one core. ZUNO_BENCH_CASES="vinyl spinning,view closed" runs only those cases.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_now_playing tests/e2e/bench/now-playing.js
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- "$0" "$@"
fi
program=${ZUNO_PLAYER:-$here/../zuno_player/zuno_player}
[ -x "$program" ] || program=$source_root/build/zuno_player/zuno_player
[ -x "$program" ] || { echo "bench_web_now_playing: no program at $program" >&2; exit 1; }
start_null_sink
print_load before
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/now-playing.js" "$program" "${ZUNO_BENCH_SECONDS:-20}" "${ZUNO_BENCH_CASES:-}"
print_load after
