#!/usr/bin/env bash
# A pointer drag in Chromium against the fake core (Playwright) over the gallery's track table of
# 100,000 generated rows: frame times while the drag sweeps the table and two targets for 5 s
# (p50, p95), the longest task meanwhile, and the time from dropping a 50,000-row selection to the
# target's call. Goals: p95 at most 16.7 ms; no task above 50 ms while moving; the drop at most
# one tracks_ids call (timed beside it) plus 20 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Run from the source tree's bench/ or from the build tree's copy (build/bench).
source_root=${ZUNO_SOURCE_DIR:-}
if [ -z "$source_root" ]; then
  for candidate in "$here/.." "$here/../.."; do
    [ -f "$candidate/web/playwright.bench.config.ts" ] && source_root=$(cd "$candidate" && pwd) && break
  done
fi
[ -n "$source_root" ] || { echo "bench_web_drag: set ZUNO_SOURCE_DIR to the source tree" >&2; exit 1; }
web=$source_root/web
contract=${ZUNO_CONTRACT:-$source_root/build/zuno-contract.json}

cd "$web"
node test/build-test-assets.mjs >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
ZUNO_CONTRACT=$contract ZUNO_CONTACT_ADDRESS=contact@zuno.example NO_COLOR=1 \
  npx playwright test -c playwright.bench.config.ts --reporter=line drag-frames 2>&1 | grep -E "drag |passed|failed|Error"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
