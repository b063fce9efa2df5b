#!/usr/bin/env bash
# The album page (12 songs) and the artist page (40 albums, 400 songs) in Chromium against the
# fake core (Playwright), the page's CPU slowed four times: from the click that leaves the
# Settings screen to the first frame with the way back and to the first frame with the content,
# over 20 arrivals each (p50, p95). Goal: content p95 at most 70 ms. ZUNO_BENCH_TRACE=<folder>
# adds a Chromium trace of one more arrival at each page and where its main-thread time went.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_album_pages "album-artist-pages" "album page|artist page"
