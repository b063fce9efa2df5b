#!/usr/bin/env bash
# The History screen in Chromium against the fake core (Playwright): its timeline scrolled through
# 1,000 plays at the real window benchmark's pace, with the frame times and the script heap the
# scroll allocates a frame, by the functions that allocate it. Less allocated a frame means fewer
# collections of the page's young objects while scrolling, each a pause the frames wait out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_history "history-scroll.bench" "history "
