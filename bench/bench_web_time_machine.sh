#!/usr/bin/env bash
# The Time Machine and the Library health screen in Chromium against the fake core (Playwright):
# a 20-year all-time report (240 month bars, the full clock and top lists) from the answer to the
# drawn frame, a period change to the frame that marks the old report busy (its start and the end
# of its main-thread work), a health report at the core's row limits from the answer to the drawn
# frame, a health tab switch, and an arrival whose report comes while its loading state must still
# show, from the end of that state's shortest showing to the drawn panel (p50, p95).
# Goals: p95 at most 50 ms for each answer drawn, the busy mark on the next frame, a tab switch
# p95 at most 16.7 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_time_machine "time-machine" "time machine|library health"
