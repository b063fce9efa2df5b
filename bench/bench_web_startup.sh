#!/usr/bin/env bash
# The page's start in the real program, through WebKitWebDriver: 10 starts over one empty
# library, printing p50 and p95 of navigation timing (responseEnd, domContentLoaded, load) and
# of the first contentful paint. Goal: load within 1 s of navigation start.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Run from the source tree's bench/ or from the build tree's copy (build/bench).
source_root=${ZUNO_SOURCE_DIR:-}
if [ -z "$source_root" ]; then
  for candidate in "$here/.." "$here/../.."; do
    [ -f "$candidate/tests/e2e/bench/web-startup.js" ] && source_root=$(cd "$candidate" && pwd) && break
  done
fi
[ -n "$source_root" ] || { echo "bench_web_startup: set ZUNO_SOURCE_DIR to the source tree" >&2; exit 1; }
program=${ZUNO_PLAYER:-$here/../zuno_player/zuno_player}
[ -x "$program" ] || program=$source_root/build/zuno_player/zuno_player
runs=${ZUNO_BENCH_RUNS:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
WDIO_LOG_LEVEL=warn node "$source_root/tests/e2e/bench/web-startup.js" "$program" "$runs"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
