#!/usr/bin/env bash
# The smart playlist editor in Chromium against the fake core (Playwright), with 50 rules drawn:
# from a keystroke in a rule's value to the next frame, and from the end of the preview's 350 ms
# wait to the frame that draws its answer (p50, p95). Goals: p95 at most 16.7 ms per keystroke
# and at most 30 ms to the drawn preview beyond the command's own time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_smart_editor "smart-editor" "smart editor "
