#!/usr/bin/env bash
# The album grid over 10,000 generated albums in Chromium against the fake core (Playwright):
# the time until its loader has all 20 pages, frame times while the grid scrolls top to bottom
# and after End and Home (p50, p95), the longest task, and the JS heap afterwards. Goals: p95
# frame time at most 16.7 ms, no task above 50 ms while scrolling.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Run from the source tree's bench/ or from the build tree's copy (build/bench).
source_root=${ZUNO_SOURCE_DIR:-}
if [ -z "$source_root" ]; then
  for candidate in "$here/.." "$here/../.."; do
    [ -f "$candidate/web/playwright.bench.config.ts" ] && source_root=$(cd "$candidate" && pwd) && break
  done
fi
[ -n "$source_root" ] || { echo "bench_web_album_grid: set ZUNO_SOURCE_DIR to the source tree" >&2; exit 1; }
web=$source_root/web
contract=${ZUNO_CONTRACT:-$source_root/build/zuno-contract.json}

cd "$web"
node test/build-test-assets.mjs >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
ZUNO_CONTRACT=$contract ZUNO_CONTACT_ADDRESS=contact@zuno.example NO_COLOR=1 \
  npx playwright test -c playwright.bench.config.ts --reporter=line album-grid 2>&1 | grep -E "album grid|passed|failed|Error"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
