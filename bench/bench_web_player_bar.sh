#!/usr/bin/env bash
# The player bar's position loop in Chromium against the fake core (Playwright): the main
# thread's time per animation frame over 10 s, p50 and p95. Goal: under 1 ms per frame.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Run from the source tree's bench/ or from the build tree's copy (build/bench).
source_root=${ZUNO_SOURCE_DIR:-}
if [ -z "$source_root" ]; then
  for candidate in "$here/.." "$here/../.."; do
    [ -f "$candidate/web/playwright.bench.config.ts" ] && source_root=$(cd "$candidate" && pwd) && break
  done
fi
[ -n "$source_root" ] || { echo "bench_web_player_bar: set ZUNO_SOURCE_DIR to the source tree" >&2; exit 1; }
web=$source_root/web
[ -f "$web/dist/index.html" ] || { echo "bench_web_player_bar: no built page in $web/dist" >&2; exit 1; }
contract=${ZUNO_CONTRACT:-$source_root/build/zuno-contract.json}

cd "$web"
node test/build-test-assets.mjs >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
ZUNO_CONTRACT=$contract ZUNO_CONTACT_ADDRESS=contact@zuno.example NO_COLOR=1 \
  npx playwright test -c playwright.bench.config.ts --reporter=line 2>&1 | grep -E "player bar frames|passed|failed|Error"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
