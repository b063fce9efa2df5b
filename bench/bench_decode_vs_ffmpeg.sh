#!/usr/bin/env bash
# Whole-process decoding against FFmpeg: makes 10-minute 44.1 kHz stereo files in FLAC, MP3 and
# AAC, then runs `zuno-decode-dump FILE [--rate 48000]` and `ffmpeg -threads 1 … [-ar 48000
# -af aresample=resampler=soxr]` in turn, five pairs each, and prints the median CPU seconds
# (user + sys) of each and the median of the pairs' speed ratios ours/FFmpeg (FFmpeg's time
# over ours). Goal: ours/FFmpeg at least 0.9 with conversion.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dump=${ZUNO_DECODE_DUMP:-$here/../tools/zuno-decode-dump/zuno-decode-dump}
pairs=${ZUNO_BENCH_RUNS:-5}
work=$(mktemp -d /tmp/zuno-bench-decode.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A tone in each channel with a little noise, so that no codec finds it trivially small.
source="0.4*sin(2*PI*440*t)+0.05*(random(0)-0.5)|0.4*sin(2*PI*660*t)+0.05*(random(1)-0.5)"
make_file() {
  ffmpeg -v error -f lavfi -i "aevalsrc=${source}:s=44100:d=600" "$@"
}
make_file -c:a flac "$work/track.flac"
make_file -c:a libmp3lame -b:a 320k "$work/track.mp3"
make_file -c:a aac -b:a 256k "$work/track.m4a"

# CPU seconds (user + sys) of one run of the command, its output thrown away.
cpu_seconds() {
  local TIMEFORMAT='%U %S' times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-6s %-12s %10s %10s %14s\n' file conversion "ours (s)" "ffmpeg (s)" "ours/ffmpeg"
for file in track.flac track.mp3 track.m4a; do
  for mode in none 48000; do
    ours_args=("$work/$file")
    ffmpeg_args=(-v error -threads 1 -i "$work/$file" -f f32le -ac 2)
    if [ "$mode" != none ]; then
      ours_args+=(--rate 48000)
      ffmpeg_args+=(-ar 48000 -af aresample=resampler=soxr)
    fi
    ours=() theirs=() ratios=()
    "$dump" "${ours_args[@]}" >/dev/null 2>&1 # warm-up: the file in the page cache
    for _ in $(seq "$pairs"); do
      o=$(cpu_seconds "$dump" "${ours_args[@]}")
      f=$(cpu_seconds ffmpeg "${ffmpeg_args[@]}" -)
      ours+=("$o") theirs+=("$f")
      ratios+=("$(awk -v o="$o" -v f="$f" 'BEGIN { printf "%.3f\n", f / o }')")
    done
    printf '%-6s %-12s %10s %10s %14s\n' "${file#track.}" "$mode" \
      "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${theirs[@]}" | median)" \
      "$(printf '%s\n' "${ratios[@]}" | median)"
  done
done
