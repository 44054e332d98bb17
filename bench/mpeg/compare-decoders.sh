#!/usr/bin/env bash
# Times mpadec beside the other MPEG audio decoders installed here (mpg123, ffmpeg) on the
# same clips: three minutes of a generated signal, as 192 kbit/s stereo Layer II (twolame)
# and 128 kbit/s stereo Layer III (lame). Every decoder runs pinned to one core, mpadec and
# mpg123 in turns, and the best of several runs counts. Prints each decoder's speed as a
# multiple of real time, then mpadec's time as a fraction of mpg123's for 16-bit and float.
# Usage: bench/mpeg/compare-decoders.sh [path/to/mpadec] [mpadec options, e.g. --simd sse]
# Environment: SLIDESHOW_BENCH_CPU (the core, default 2), SLIDESHOW_BENCH_RUNS (default 15).
set -euo pipefail

mpadec=${1:-build/bin/mpadec}
shift || true
mpadec_options=("$@")
seconds=180
cpu=${SLIDESHOW_BENCH_CPU:-2}
runs=${SLIDESHOW_BENCH_RUNS:-15}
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

# Wall-clock seconds of one run, pinned to the core.
run_time() {
  local start end
  start=$(date +%s.%N)
  taskset -c "$cpu" "$@" > /dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}
min() { awk -v t="$1" -v b="$2" 'BEGIN { print (b == "" || t < b) ? t : b }'; }
line() { # NAME SECONDS
  awk -v n="$1" -v t="$2" -v s="$seconds" \
    'BEGIN { printf "%-22s %8.3f s  %8.1f x real time\n", n, t, s / t }'
}

# mpadec and mpg123 take turns, run by run, so that a change in the machine's load meets
# both; the best run of each counts.
ratios=()
for clip in mp3 mp2; do
  for format in s16 f32; do
    ours="" theirs=""
    for _ in $(seq "$runs"); do
      ours=$(min "$(run_time "$mpadec" "${mpadec_options[@]}" --null --format "$format" \
        "$work/clip.$clip")" "$ours")
      if command -v mpg123 > /dev/null; then
        theirs=$(min "$(run_time mpg123 -q -t -e "$format" "$work/clip.$clip")" "$theirs")
      fi
    done
    line "mpadec $clip $format" "$ours"
    if [ -n "$theirs" ]; then
      line "mpg123 $clip $format" "$theirs"
      ratios+=("$(awk -v a="$ours" -v b="$theirs" -v c="$clip" -v f="$format" \
        'BEGIN { printf "mpadec / mpg123, %s %s: %.2f", c, f, a / b }')")
    fi
  done
done
if command -v ffmpeg > /dev/null; then
  for clip in mp3 mp2; do
    best=""
    for _ in $(seq "$runs"); do
      best=$(min "$(run_time ffmpeg -nostdin -loglevel error -threads 1 -i "$work/clip.$clip" \
        -f null -)" "$best")
    done
    line "ffmpeg $clip" "$best"
  done
fi
echo "pinned to core $cpu, best of $runs runs"
for line in "${ratios[@]}"; do echo "$line"; done
