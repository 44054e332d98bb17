#!/usr/bin/env bash
# Times slide changes of the Linux player with camera photos kept at 4000x3000 (a package made
# with --keep-pictures, shown fitted to its 800x600 area): after each press of Right, the
# milliseconds until the screen's middle shows the next slide's colour (screen-probe changes,
# on a private Xvfb screen); then, in a show that changes slides by itself every 0.5 s, how
# long after its tick each slide is painted (screen-probe ticks).
# With ROUNDS, it then changes slides ROUNDS times round a show of COUNT 2000x1500 photos and
# reports the player's resident memory.
# Usage: bench/startup/change-latency.sh [BUILD_DIR] [CHANGES] [PAUSE_MS]
#        bench/startup/change-latency.sh BUILD_DIR rss [COUNT] [ROUNDS]
set -euo pipefail

build=${1:-build}
for program in slideshow slideshow-pack pack-bench-photos screen-probe; do
  [ -x "$build/bin/$program" ] || {
    echo "missing $build/bin/$program: cmake --build $build --target $program" >&2; exit 1; }
done

work=$(mktemp -d)
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
display=$((200 + RANDOM % 500))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

mkdir "$work/photos"
# The shows change at once: a cross-fade (create's default) would put the new slide's colour
# on the screen only at the end of the fade, and this measures the change itself.
if [ "${2:-}" = rss ]; then
  count=${3:-300} rounds=${4:-2}
  "$build/bin/pack-bench-photos" --marked "$work/photos" "$count" 2000 1500
  "$build/bin/slideshow-pack" create --quiet --keep-pictures --transition none --delay 100 \
    -o "$work/show" "$work/photos"
  echo "package: $(( $(stat -c %s "$work/show") / 1048576 )) MB, $count slides of 2000x1500"
  "$build/bin/screen-probe" changes 640 512 $((count * rounds)) 0 -- \
    "$build/bin/slideshow" "$work/show"
else
  changes=${2:-30} pause=${3:-500}
  "$build/bin/pack-bench-photos" --marked "$work/photos" 6 4000 3000
  "$build/bin/slideshow-pack" create --quiet --keep-pictures --transition none --delay 100 \
    -o "$work/show" "$work/photos"
  "$build/bin/screen-probe" changes 640 512 "$changes" "$pause" -- \
    "$build/bin/slideshow" "$work/show"
  # A delay of 0.4 s: the slide stays 4 + 1 ticks.
  "$build/bin/slideshow-pack" create --quiet --keep-pictures --transition none --delay 0.4 --no-sync \
    -o "$work/timed" "$work/photos"
  "$build/bin/screen-probe" ticks 640 512 "$changes" 500 -- "$build/bin/slideshow" "$work/timed"
fi
