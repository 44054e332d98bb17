#!/usr/bin/env bash
# Times slideshow-pack create on a folder of camera-sized photos: fitted to 1024x768, and
# stored as they are (--keep-pictures). Prints the time, pictures per second per core, the
# package sizes, the peak memory, and the PSNR of a few fitted pictures against ImageMagick's
# `convert -auto-orient -resize` of the same photos.
# Usage: bench/pack/pack-bench.sh [BUILD_DIR] [COUNT] [WIDTHxHEIGHT] [scene|busy]
# scene (the default) makes pictures that compress as photographs do; busy makes pictures
# with fine stripes and noise at every scale, the worst case for the fitted pictures' size.
set -euo pipefail

build=${1:-build}
count=${2:-200}
size=${3:-4000x3000}
kind=${4:-scene}
pack="$build/bin/slideshow-pack"
maker="$build/bin/pack-bench-photos"
for program in "$pack" "$maker"; do
  [ -x "$program" ] || { echo "missing $program: cmake --build $build --target slideshow-pack pack-bench-photos" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"
echo "making $count $kind photos of $size..."
"$maker" $([ "$kind" = busy ] && echo --busy) "$work/photos" "$count" "${size%x*}" "${size#*x}"
echo "photos: $(du -sm "$work/photos" | cut -f1) MB"

# The field of /usr/bin/time -v's report named $2, from the report in $1.
field() { sed -n "s/^[[:space:]]*$2: //p" "$1"; }

run() {
  local name=$1; shift
  sync
  /usr/bin/time -v "$pack" create --quiet -o "$work/$name.show" "$@" "$work/photos" 2>"$work/$name.time"
  local wall user system rss bytes
  wall=$(field "$work/$name.time" 'Elapsed (wall clock) time (h:mm:ss or m:ss)')
  user=$(field "$work/$name.time" 'User time (seconds)')
  system=$(field "$work/$name.time" 'System time (seconds)')
  rss=$(field "$work/$name.time" 'Maximum resident set size (kbytes)')
  bytes=$(stat -c %s "$work/$name.show")
  awk -v name="$name" -v wall="$wall" -v user="$user" -v sys="$system" -v rss="$rss" \
      -v bytes="$bytes" -v count="$count" 'BEGIN {
    n = split(wall, part, ":"); seconds = 0
    for (i = 1; i <= n; i++) seconds = seconds * 60 + part[i]
    cpu = user + sys
    printf "%-6s wall %6.2f s  cpu %6.2f s  %6.1f pictures/s  %5.2f pictures/s per core  package %7.1f MB  peak memory %6.0f MB\n",
           name, seconds, cpu, count / seconds, count / cpu, bytes / 1e6, rss / 1024
  }'
}

run fitted --size 1024x768
run kept --keep-pictures --size 1024x768

if command -v compare >/dev/null && command -v convert >/dev/null; then
  "$pack" extract "$work/fitted.show" "$work/fitted" >/dev/null
  for photo in IMG_0001.JPG IMG_0005.JPG; do
    convert "$work/photos/$photo" -auto-orient -resize 1024x768 "$work/reference.png"
    # The reference stored as we store it (quality 90, 2x2 chroma): what JPEG alone costs.
    convert "$work/reference.png" -quality 90 -sampling-factor 2x2 "$work/reference.jpg"
    ours=$(compare -metric PSNR "$work/fitted/$photo" "$work/reference.png" null: 2>&1 || true)
    floor=$(compare -metric PSNR "$work/reference.jpg" "$work/reference.png" null: 2>&1 || true)
    echo "$photo: PSNR against ImageMagick's resize $ours dB (its own resize stored the same way: $floor dB)"
  done
fi
