#!/usr/bin/env bash
# The album grid over 10,000 generated albums in Chromium against the fake core (Playwright):
# the time until its loader has all 20 pages, frame times while the grid scrolls top to bottom
# and after End and Home (p50, p95), the longest task, and the JS heap afterwards. Goals: p95
# frame time at most 16.7 ms, no task above 50 ms while scrolling.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_album_grid "album-grid" "album grid"
