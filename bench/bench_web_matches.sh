#!/usr/bin/env bash
# The health screen's Matches tab in Chromium against the fake core (Playwright), with 1,000 songs
# to review of 3 candidates each: 50 pages loaded while a run goes, read again every 4 seconds
# (three reads of all 50 pages), goal: no task of the page above 50 ms; then one more page, from
# its answer to the frame that draws it (p50, p95), goal: p95 at most 50 ms. The load average is
# printed before and after.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_matches "matches.bench" "matches (refetch|one more)"
