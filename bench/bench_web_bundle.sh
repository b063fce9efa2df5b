#!/usr/bin/env bash
# Sizes of the built page, raw and brotli-compressed (quality 11, as the program embeds them):
# the entry module, the largest shared module, the stylesheet, and the licence list's own module
# (loaded only by the About tab), in bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The source tree of this build folder (the script sits in <build>/bench).
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$here/../CMakeCache.txt" 2>/dev/null || true)
dist=${ZUNO_WEB_DIST:-${source_dir:-$here/../..}/web/dist}
[ -f "$dist/index.html" ] || {
  echo "bench_web_bundle: no built page at $dist" >&2
  exit 1
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
entry=$(grep -o '<script type="module" crossorigin src="/assets/[^"]*"' "$dist/index.html" |
  sed 's/.*src="\/\(.*\)"/\1/')
stylesheet=$(grep -o '<link rel="stylesheet" crossorigin href="/assets/[^"]*"' "$dist/index.html" |
  sed 's/.*href="\/\(.*\)"/\1/')
shared=$(find "$dist/assets" -name '*.js' ! -path "$dist/$entry" -printf '%s %P\n' | sort -rn |
  head -n 1 | cut -d' ' -f2)
licenses=$(find "$dist/assets" -name '_virtual_zuno-license-list-*.js' -printf '%P\n' | head -n 1)

row() {
  local label=$1 file=$2
  if [ -z "$file" ]; then
    printf '%-22s %-40s %10s %10s\n' "$label" "(none)" "-" "-"
    return
  fi
  local raw compressed
  raw=$(stat -c %s "$dist/$file")
  compressed=$(brotli -c -q 11 "$dist/$file" | wc -c)
  printf '%-22s %-40s %10d %10d\n' "$label" "$file" "$raw" "$compressed"
}
printf '%-22s %-40s %10s %10s\n' "part" "file" "raw" "brotli"
row "entry module" "$entry"
row "largest shared module" "${shared:+assets/$shared}"
row "stylesheet" "$stylesheet"
row "licence list" "${licenses:+assets/$licenses}"
