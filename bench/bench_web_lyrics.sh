#!/usr/bin/env bash
# The lyrics views' frame loops in Chromium against the fake core (Playwright): word-timed lyrics
# of 400 lines playing in the side panel, then with the fullscreen lyrics open as well. Prints
# p50 and p95 of the frame time and of the main thread's time per frame beside the same page with
# the side panel on its queue, and the load average. Goals: frames p95 under 16.7 ms; the lyrics
# loops under 1 ms per frame p95 (2 ms with the fullscreen lyrics too).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_lyrics web/playwright.bench.config.ts
[ -f "$source_root/web/dist/index.html" ] || { echo "bench_web_lyrics: no built page in $source_root/web/dist" >&2; exit 1; }
run_playwright_bench bench_web_lyrics "test/bench/lyrics-views.bench.ts" "lyrics frames"
