#!/usr/bin/env bash
# The track table over 100,000 generated rows in Chromium against the fake core (Playwright):
# frame times while scrolling and after End and Home (p50, p95), the pages asked for, the JS heap
# afterwards, and the time from a filter change to the first new row. Goal: p95 frame time at
# most 16.7 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_track_table "track-table" "track table"
