#!/usr/bin/env bash
# Times mpadec beside the other MPEG audio decoders installed here (mpg123, ffmpeg) on the
# same clips: three minutes of a generated signal, as 192 kbit/s stereo Layer II (twolame)
# and 128 kbit/s stereo Layer III (lame). Every decoder runs pinned to one core, in turns,
# and the best of several runs counts. Prints each decoder's speed as a multiple of real
# time, then mpadec's time as a fraction of mpg123's for 16-bit and float output.
# Usage: bench/mpeg/compare-decoders.sh [path/to/mpadec] [mpadec options, e.g. --simd sse]
# Environment: SLIDESHOW_BENCH_CPU (the core, default 2), SLIDESHOW_BENCH_RUNS (default 7).
set -euo pipefail

mpadec=${1:-build/bin/mpadec}
shift || true
mpadec_options=("$@")
seconds=180
cpu=${SLIDESHOW_BENCH_CPU:-2}
runs=${SLIDESHOW_BENCH_RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in twolame lame taskset; do
  command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 1; }
done
[ -x "$mpadec" ] || { echo "no mpadec at $mpadec" >&2; exit 1; }

# The signal: drifting tones and noise, 44.1 kHz stereo, 16-bit raw.
perl -e '
  srand(1); my $pi = 3.14159265358979;
  for my $i (0 .. 44100 * '"$seconds"' - 1) {
    my $t = $i / 44100;
    my $l = 0.2 * sin(2 * $pi * (220 + 30 * sin(0.3 * $t)) * $t) + 0.1 * sin(2 * $pi * 3100 * $t)
          + 0.02 * (rand() - 0.5);
    my $r = 0.2 * sin(2 * $pi * 330 * $t) + 0.05 * sin(2 * $pi * 9000 * $t) + 0.02 * (rand() - 0.5);
    print pack("s<s<", 32767 * $l, 32767 * $r);
  }' > "$work/signal.raw"
twolame --quiet -r -s 44100 -N 2 -m s -b 192 "$work/signal.raw" "$work/clip.mp2"
lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m s -b 128 --cbr \
  "$work/signal.raw" "$work/clip.mp3"

# Best wall-clock time of the runs, in seconds, pinned to the core.
best_time() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end t
    start=$(date +%s.%N)
    taskset -c "$cpu" "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

# report NAME COMMAND...: prints the line and leaves the time in $last.
last=""
report() {
  local name=$1; shift
  last=$(best_time "$@")
  awk -v n="$name" -v t="$last" -v s="$seconds" \
    'BEGIN { printf "%-22s %8.3f s  %8.1f x real time\n", n, t, s / t }'
}

ratios=()
for clip in mp3 mp2; do
  for format in s16 f32; do
    report "mpadec $clip $format" "$mpadec" "${mpadec_options[@]}" --null --format "$format" \
      "$work/clip.$clip"
    ours=$last
    if command -v mpg123 > /dev/null; then
      report "mpg123 $clip $format" mpg123 -q -t -e "$format" "$work/clip.$clip"
      ratios+=("$(awk -v a="$ours" -v b="$last" -v c="$clip" -v f="$format" \
        'BEGIN { printf "mpadec / mpg123, %s %s: %.2f", c, f, a / b }')")
    fi
  done
done
if command -v ffmpeg > /dev/null; then
  for clip in mp3 mp2; do
    report "ffmpeg $clip" ffmpeg -nostdin -loglevel error -threads 1 -i "$work/clip.$clip" -f null -
  done
fi
echo "pinned to core $cpu, best of $runs runs"
for line in "${ratios[@]}"; do echo "$line"; done
