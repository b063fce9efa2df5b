#!/usr/bin/env bash
# The track table in the real program's window (WebKitGTK) through WebKitWebDriver, over the
# benchmarks' 100,000-track library: frame times while scrolling and after End and Home (p50,
# p95), and the warm start's time to the first rows drawn. Goals: p50 8 ms and p95 16.7 ms;
# first rows within 300 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Run from the source tree's bench/ or from the build tree's copy (build/bench).
source_root=${ZUNO_SOURCE_DIR:-}
if [ -z "$source_root" ]; then
  for candidate in "$here/.." "$here/../.."; do
    [ -f "$candidate/tests/e2e/bench/track-table-window.js" ] && source_root=$(cd "$candidate" && pwd) && break
  done
fi
[ -n "$source_root" ] || { echo "bench_web_track_table_window: set ZUNO_SOURCE_DIR to the source tree" >&2; exit 1; }
build=${ZUNO_BUILD_DIR:-$source_root/build}
program=${ZUNO_PLAYER:-$build/zuno_player/zuno_player}
library=$("$build/tools/zuno-track-library/zuno-track-library")

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/track-table-window.js" "$program" "$library"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
