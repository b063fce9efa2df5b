#!/usr/bin/env bash
# The visualizers' cost. First the player bar's spectrum in Chromium against the fake core
# (Playwright): 60 analysis frames a second for 10 s, the main thread's time per frame (decoding,
# hub and drawing together), p50 and p95, and the same paused. Goal: p95 at most 0.8 ms, 5 % of a
# 16.7 ms frame. Then each style on the gallery's canvas at the player bar's size (6 rem x 2 rem)
# and at 1280 x 720, fed 60 frames a second for 10 s: p50 and p95 of the main thread's time per
# frame and the JS heap growth. Goals: p95 at most 0.8 ms at the player bar's size; no heap
# growth. Then the real program under Xvfb on the PulseAudio null sink at `sixty`: the web
# process's CPU and the program's over 20 s of playback, with the spectrum on and off. Goal: the
# difference at most 5 % of one core. Both with the load average.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_visualizer web/playwright.bench.config.ts
# The program's part needs a display and a D-Bus session.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- "$0" "$@"
fi
[ -f "$source_root/web/dist/index.html" ] || { echo "bench_web_visualizer: no built page in $source_root/web/dist" >&2; exit 1; }
run_playwright_bench bench_web_visualizer visualizer-frames "visualizer frames"
run_playwright_bench bench_web_visualizer visualizer-styles "visualizer styles"

program=${ZUNO_PLAYER:-$here/../zuno_player/zuno_player}
[ -x "$program" ] || program=$source_root/build/zuno_player/zuno_player
[ -x "$program" ] || { echo "bench_web_visualizer: no program at $program" >&2; exit 1; }
start_null_sink
print_load before
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/visualizer.js" "$program" "${ZUNO_BENCH_SECONDS:-20}"
print_load after
