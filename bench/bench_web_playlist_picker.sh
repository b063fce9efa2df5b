#!/usr/bin/env bash
# The "Add to playlist" picker over 1,000 playlists in Chromium against the fake core
# (Playwright): the time from choosing "Add to playlist…" in the track menu to the frame that
# shows the list, and from each keystroke in its search to the next frame (p50, p95). Goals: p95
# at most 50 ms to the drawn list and at most 16.7 ms per keystroke.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_playlist_picker "playlist-picker" "picker "
