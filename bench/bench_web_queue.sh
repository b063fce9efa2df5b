#!/usr/bin/env bash
# The queue screen in Chromium against the fake core (Playwright), over queues of 10,000 and
# 250,000 entries: the first paint of /queue, the frame times while its list scrolls (p50, p95)
# with the tracks_by_ids calls per second, and a queue:changed of the whole queue (the longest
# task of the redraw, and the JSON parse of the state alone). Goals: first paint at most 150 ms
# at 10,000 entries; scroll p95 at most 16.7 ms at both sizes; no task above 50 ms in the redraw
# after a change at 10,000 entries.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_queue "queue.bench" "queue "
