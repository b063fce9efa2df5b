#!/usr/bin/env bash
# The playlist tree in Chromium against the fake core (Playwright), over 1,000 playlists in 150
# folders three deep: the sidebar drawn after the two lists answer, a folder expanded or collapsed
# to the next frame, frames while a playlist is dragged over the tree for 5 s, and a keystroke in
# the playlists screen's filter to the next frame (p50, p95), with the load average. Goals: the
# sidebar p95 at most 50 ms; the other three p95 at most 16.7 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_playlist_tree "playlist-tree" "playlist tree "
