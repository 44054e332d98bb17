#!/usr/bin/env bash
# Times the Linux player from its start to its first slide on screen for a folder of
# camera-sized photos (500 of 4000x3000 by default), against a folder of one photo: the
# player lists the folder and reads only the first picture before the window shows.
# Usage: bench/folder/folder-bench.sh [BUILD_DIR] [COUNT] [WIDTHxHEIGHT]
set -euo pipefail

build=${1:-build}
count=${2:-500}
size=${3:-4000x3000}
driver="$build/bin/slideshow-e2e-driver"
maker="$build/bin/pack-bench-photos"
for program in "$driver" "$maker"; do
  [ -x "$program" ] || {
    echo "missing $program (build the targets slideshow-e2e-driver pack-bench-photos)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos" "$work/one"
echo "making $count photos of $size..."
"$maker" "$work/photos" "$count" "${size%x*}" "${size#*x}"
cp "$work/photos/IMG_0001.JPG" "$work/one/"
echo "photos: $(du -sm "$work/photos" | cut -f1) MB"

# Milliseconds from the player's start to its first slide on screen, for folder $1.
shown_after() {
  local out="$work/run"
  rm -rf "$out" && mkdir "$out"
  sync
  echo 3 > /proc/sys/vm/drop_caches 2>/dev/null || true
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy SLIDESHOW_E2E_SCENARIO=look \
    SLIDESHOW_E2E_OUT="$out" SLIDESHOW_E2E_WAIT_MS=0 XDG_RUNTIME_DIR="$out" \
    "$driver" "$1" >/dev/null 2>&1
  sed -n 's/^shown_after_ms=//p' "$out/report.txt"
}

for run in 1 2 3; do
  echo "run $run: $count photos: first slide after $(shown_after "$work/photos") ms;" \
       "one photo: $(shown_after "$work/one") ms"
done
