#!/usr/bin/env bash
# The player bar's position loop in Chromium against the fake core (Playwright): the main
# thread's time per animation frame over 10 s, p50 and p95 (goal: under 1 ms per frame); then,
# with nothing probing frames, the page's task and CPU time per second of playing and the
# animation frames it asked for.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_player_bar web/playwright.bench.config.ts
[ -f "$source_root/web/dist/index.html" ] || { echo "bench_web_player_bar: no built page in $source_root/web/dist" >&2; exit 1; }
run_playwright_bench bench_web_player_bar "player-bar" "player bar (frames|cpu)"
