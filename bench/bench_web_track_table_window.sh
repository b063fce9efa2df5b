#!/usr/bin/env bash
# The track table in the real program's window (WebKitGTK) through WebKitWebDriver, over the
# benchmarks' 100,000-track library: frame times while scrolling and after End and Home (p50,
# p95), and the warm start's time to the first rows drawn. Goals: p50 8 ms and p95 16.7 ms;
# first rows within 300 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_track_table_window tests/e2e/bench/track-table-window.js
build=${ZUNO_BUILD_DIR:-$source_root/build}
program=${ZUNO_PLAYER:-$build/zuno_player/zuno_player}
library=$("$build/tools/zuno-track-library/zuno-track-library")

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"
fi

print_load before
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/track-table-window.js" "$program" "$library"
print_load after
