#!/usr/bin/env bash
# Theming in Chromium against the fake core (Playwright): applying a theme, to the frame that
# paints it, and typing into a 500 KB stylesheet in the Customization editor, each key to the next
# frame, the frame times while the keys arrive and the last key to the checker's report (p50, p95).
# Goals: p95 at most 16.7 ms to apply, frame times at most 16.7 ms while typing, the report at most
# 150 ms after the last key.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_theming "theming.bench" "theme apply|500 KB stylesheet| trace, "
