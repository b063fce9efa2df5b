#!/usr/bin/env bash
# The command palette in Chromium against the fake core (Playwright): from Ctrl+K to the first
# frame with its field focused, and from a letter to the first frame with the list updated (p50,
# p95), at the browser's speed and with the CPU four times slower. Goals: p95 at most 50 ms to
# open, at most 16.7 ms a letter.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_palette "palette.bench" "palette "
