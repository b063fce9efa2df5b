#!/usr/bin/env bash
# The settings screen's Audio tab in Chromium against the fake core (Playwright): frame times while
# an equaliser band is dragged by the pointer for 3 s (p50, p95) with the update_settings calls
# the drag sent (counted, and the shortest gap between two), and the Audio tab from the click on
# its tab to drawn (p50, p95). Goals: frame p95 at most 16.7 ms, at most one save per 150 ms,
# the tab drawn within 100 ms at p95.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_settings_audio "equalizer" "equalizer "
