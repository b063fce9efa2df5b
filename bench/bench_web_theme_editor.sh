#!/usr/bin/env bash
# The theme editor in Chromium against the fake core (Playwright): a colour typed into a field or
# picked in the system picker, each to the frame that shows the preview and the contrast badges
# redrawn, and the Appearance tab with twenty themes' miniatures, from the tab's click to the
# frame that draws them (p50, p95). Goals: p95 at most 16.7 ms per colour, at most 100 ms for the
# tab.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_bench_lib.sh
source "$here/page_bench_lib.sh"
run_playwright_bench bench_web_theme_editor "theme-editor.bench" "colour typed|colour picked|Appearance tab| trace, "
