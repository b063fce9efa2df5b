#!/usr/bin/env bash
# A pointer drag in Chromium against the fake core (Playwright) over the gallery's track table of
# 100,000 generated rows: frame times while the drag sweeps the table and two targets for 5 s
# (p50, p95), the longest task meanwhile, and the time from dropping a 50,000-row selection to the
# target's call. Goals: p95 at most 16.7 ms; no task above 50 ms while moving; the drop at most
# one tracks_ids call (timed beside it) plus 20 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_drag "drag-frames" "drag "
