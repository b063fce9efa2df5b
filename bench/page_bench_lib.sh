# Shared by the page benchmarks (sourced, not run): where the source tree is, and one Playwright
# benchmark file run against the fake core with the load average before and after.
# Each script runs from the source tree's bench/ or from the build tree's copy (build/bench); both
# hold this file.

# Sets source_root: ZUNO_SOURCE_DIR, else the folder above `here` (or two above) holding `marker`.
find_source_root() {
  local name=$1 marker=$2 candidate
  source_root=${ZUNO_SOURCE_DIR:-}
  if [ -z "$source_root" ]; then
    for candidate in "$here/.." "$here/../.."; do
      [ -f "$candidate/$marker" ] && source_root=$(cd "$candidate" && pwd) && break
    done
  fi
  [ -n "$source_root" ] || { echo "$name: set ZUNO_SOURCE_DIR to the source tree" >&2; exit 1; }
}

print_load() {
  echo "load $1: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Runs the Playwright benchmark files matching `filter` (all of them when empty) and prints the
# lines matching `pattern`.
run_playwright_bench() {
  local name=$1 filter=$2 pattern=$3
  find_source_root "$name" web/playwright.bench.config.ts
  local contract=${ZUNO_CONTRACT:-$source_root/build/zuno-contract.json}
  cd "$source_root/web"
  node test/build-test-assets.mjs >/dev/null
  print_load before
  # shellcheck disable=SC2086 # an empty filter runs every file
  ZUNO_CONTRACT=$contract ZUNO_CONTACT_ADDRESS=contact@zuno.example NO_COLOR=1 \
    npx playwright test -c playwright.bench.config.ts --reporter=line $filter 2>&1 | grep -E "$pattern|passed|failed|Error"
  print_load after
}

# The real program needs a null sink: without the one scripts/test starts, a private PulseAudio
# with one runs for the calling script only.
start_null_sink() {
  [ -n "${PULSE_SINK:-}" ] && return
  export XDG_RUNTIME_DIR=$(mktemp -d /tmp/zuno-bench-runtime.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  trap 'pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
  pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=zuno_null format=float32le rate=48000 channels=2" >/dev/null 2>&1
  export PULSE_SINK=zuno_null
}
