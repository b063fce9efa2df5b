#!/usr/bin/env bash
# The compact players in Chromium against the fake core (Playwright), over the Tracks screen: from
# Ctrl+Shift+M to the frame that draws the bar player, and back to the frame that draws the shell
# (p50, p95), at the browser's speed and with the CPU four times slower. Goal: p95 at most 100 ms
# each way.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_compact "compact.bench" "compact "
