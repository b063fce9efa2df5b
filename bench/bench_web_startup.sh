#!/usr/bin/env bash
# The page's start in the real program, through WebKitWebDriver: 10 starts over one empty
# library, printing p50 and p95 of navigation timing (responseEnd, domContentLoaded, load) and
# of the first contentful paint. Goal: load within 1 s of navigation start.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
find_source_root bench_web_startup tests/e2e/bench/web-startup.js
program=${ZUNO_PLAYER:-$here/../zuno_player/zuno_player}
[ -x "$program" ] || program=$source_root/build/zuno_player/zuno_player
runs=${ZUNO_BENCH_RUNS:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

print_load before
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/web-startup.js" "$program" "$runs"
print_load after
