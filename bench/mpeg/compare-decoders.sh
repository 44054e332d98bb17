#!/usr/bin/env bash
# Times mpadec and the other MPEG audio decoders installed here (mpg123, ffmpeg) on the same
# Layer II clip: three minutes of a generated signal, 192 kbit/s stereo, made with twolame.
# Prints each decoder's speed as a multiple of real time.
# Usage: bench/mpeg/compare-decoders.sh [path/to/mpadec]
set -euo pipefail

mpadec=${1:-build/bin/mpadec}
seconds=180
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v twolame > /dev/null || { echo "twolame is needed to make the clip" >&2; exit 1; }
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

# Best of three wall-clock runs, in seconds.
best_time() {
  local best=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

report() {
  local name=$1; shift
  local t
  t=$(best_time "$@")
  awk -v n="$name" -v t="$t" -v s="$seconds" 'BEGIN { printf "%-8s %8.3f s  %8.1f x real time\n", n, t, s / t }'
}

report mpadec "$mpadec" --null "$work/clip.mp2"
if command -v mpg123 > /dev/null; then
  report mpg123 mpg123 -q -t "$work/clip.mp2"
fi
if command -v ffmpeg > /dev/null; then
  report ffmpeg ffmpeg -nostdin -loglevel error -threads 1 -i "$work/clip.mp2" -f null -
fi
