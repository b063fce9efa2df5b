#!/usr/bin/env bash
# The screens in the real program's WebKitGTK window under Xvfb, through WebKitWebDriver, over a
# library of 100,000 files: made once by scan_fixture.py into a kept folder of the build tree and
# scanned once into a kept profile beside it (the track_library ctest database names a root that
# does not exist here, so a real start would hide all its tracks as offline). For each screen,
# 20 arrivals from another screen: p50 and p95 from the click to the first frame with its header
# or skeleton and to the first frame with content, beside its core command alone, with the load
# average; the Playlist row opens a 10,000-item playlist (made once in the kept profile) from its
# sidebar row, goal: its first rows drawn at p95 at most 150 ms; the Matches row opens the health
# screen on its Matches tab, goal: first paint p95 at most 150 ms, content at most 50 ms after
# online_match_status and the first review page have answered. Goals: first paint p95 at most 150 ms; content no later than the command plus 50 ms.
# Then queries typed into the Search screen: the drawn preview no later than its slowest core
# call plus 50 ms after the box's pause, with no frame gap above 50 ms; the Liked screen's albums
# are read with 5,000 of them liked (made once in the kept profile). The History screen reads
# 300,000 plays added once to the kept profile by zuno-history-seed (the program ended meanwhile):
# its first page as a screen row, then its timeline scrolled through 2,000 plays (20 pages), with
# frame p95 at most 16.7 ms, no frame above 50 ms, and the time the scroll waited for pages. Then
# theme changes over the Tracks screen: the first frame in the new colours, goal p95 at most
# 100 ms. Then the lyrics editor's Tap while a track plays: each tap's stored time against the
# engine's position at the key (read just after, corrected for the time between), goal p95 at
# most 30 ms. Then the side panel's lyrics: Ctrl+L with the panel closed, over songs of 300 synced
# lines (saved once in the kept profile) played on repeat-one, to the first frame that draws one of
# the song's lines, the first time the page reads them and again from its cache, beside lyrics_get
# alone: goal p95 at most 100 ms beyond lyrics_get. Then a backup's restore: from its answer to the drawn report at most 100 ms (p95) while
# every query is read again, and the time until the Tracks screen's rows are drawn again. Last, a
# 10,000-line M3U8 file opened for import: from playlist_import_open's answer to the drawn dialog
# at most 100 ms (p95), with the command's own time beside it. And the smart playlist editor: from
# the last edit of a rule to the new preview drawn, p95 at most 350 + 200 ms, with
# playlist_smart_preview's own time beside it. A row that fails is reported and the run goes on;
# ZUNO_BENCH_ROWS="Restore,Import" (the names the rows print) runs only the rows it names; a
# screen's name ("Matches") runs that screen alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_screens tests/e2e/bench/screens.js
program=${ZUNO_PLAYER:-$here/../zuno_player/zuno_player}
[ -x "$program" ] || program=$source_root/build/zuno_player/zuno_player
kept=${ZUNO_BENCH_SCREENS_DIR:-$(dirname "$program")/../bench}
library=$kept/screens-library-100000
profile=$kept/screens-profile

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi

if [ ! -d "$library" ]; then
  echo "making the 100,000-file library once in $library"
  rm -rf "$library.partial"
  /usr/bin/python3 "$source_root/bench/scan_fixture.py" 100000 "$library.partial"
  mv "$library.partial" "$library"
fi
mkdir -p "$profile"

print_load before
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/screens.js" "$program" "$(cd "$library" && pwd)" "$(cd "$profile" && pwd)" "${ZUNO_BENCH_RUNS:-20}"
print_load after
