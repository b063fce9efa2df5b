#!/usr/bin/env bash
# A 10,000-item playlist's page in Chromium against the fake core (Playwright): frame times while
# its table scrolls (p50, p95), frame times and tasks over 50 ms while 50 rows are dragged over it
# for 5 s, and the time from Alt+Down to the moved row drawn. Goals: frame p95 at most 16.7 ms in
# both, no task over 50 ms, and Alt+Down p95 at most 50 ms beyond the command.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_playlist_detail "playlist-detail" "playlist page"
