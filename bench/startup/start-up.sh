#!/usr/bin/env bash
# Times the first painted slide of the Linux player against feh on the same picture, on a
# private Xvfb screen, by watching the middle of the screen for the picture's red square
# (screen-probe). Cases: one 800x600 picture (a fitted package against the JPEG), one
# 4000x3000 picture (a package that keeps it against the JPEG), and the Qt floor (qt-floor:
# a bare QApplication showing the 800x600 JPEG). Prints the median of RUNS runs of each and
# the player's ratio to feh.
# Usage: bench/startup/start-up.sh [BUILD_DIR] [RUNS]
# Needs feh and Xvfb (scripts/install-deps.sh test).
set -euo pipefail

build=${1:-build}
runs=${2:-5}
for program in slideshow slideshow-pack pack-bench-photos screen-probe qt-floor; do
  [ -x "$build/bin/$program" ] || {
    echo "missing $build/bin/$program: cmake --build $build --target $program" >&2; exit 1; }
done
command -v feh >/dev/null || { echo "feh is missing: scripts/install-deps.sh test" >&2; exit 1; }

work=$(mktemp -d)
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# A display number nobody uses.
display=$((200 + RANDOM % 500))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work

mkdir "$work/small" "$work/big"
"$build/bin/pack-bench-photos" --marked "$work/small" 1 800 600
"$build/bin/pack-bench-photos" --marked "$work/big" 1 4000 3000
"$build/bin/slideshow-pack" create --quiet -o "$work/small.show" "$work/small"
"$build/bin/slideshow-pack" create --quiet --keep-pictures -o "$work/big.show" "$work/big"

# The middle of the screen, where the player centres its slide area and feh its window.
cx=640 cy=512
fehAt=(feh --scale-down -g 800x600+240+212)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
time_runs() { # command... -> the median of $runs first-paint times in ms
  for _ in $(seq "$runs"); do
    "$build/bin/screen-probe" paint $cx $cy FF0000 -- "$@"
  done | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

ours_small=$(time_runs "$build/bin/slideshow" "$work/small.show")
feh_small=$(time_runs "${fehAt[@]}" "$work/small/IMG_0001.JPG")
floor=$(time_runs "$build/bin/qt-floor" "$work/small/IMG_0001.JPG")
ours_big=$(time_runs "$build/bin/slideshow" "$work/big.show")
feh_big=$(time_runs "${fehAt[@]}" "$work/big/IMG_0001.JPG")

printf '%-44s %8s %8s %6s\n' "first painted slide (median of $runs)" ours feh ratio
printf '%-44s %6s ms %5s ms %6s\n' "800x600 (fitted package vs the JPEG)" \
  "$ours_small" "$feh_small" "$(ratio "$ours_small" "$feh_small")"
printf '%-44s %6s ms %5s ms %6s\n' "4000x3000 (kept package vs the JPEG)" \
  "$ours_big" "$feh_big" "$(ratio "$ours_big" "$feh_big")"
printf '%-44s %6s ms %5s ms %6s\n' "Qt floor (bare QApplication, 800x600 JPEG)" \
  "$floor" "$feh_small" "$(ratio "$floor" "$feh_small")"
printf 'player against the Qt floor: %s\n' "$(ratio "$ours_small" "$floor")"
