#!/usr/bin/env bash
# The CPU a cross-fade costs in each player, on a slide area of 1920 x 1080: a show of two
# photo-like pictures that changes every 2.1 s with a 2-s fade (so a fade runs almost all the
# time) against the same show without a transition. Each player runs for 10.5 s after a
# warm-up; the CPU time of its processes (from /proc) is taken over that time. The difference is
# the fade's cost, in percent of one core.
# Usage: bench/fade/fade-bench.sh [BUILD_DIR] [qt] [wine] [web]   (all three by default)
# Needs: the native tree (slideshow, slideshow-pack), build-win32 (Wine), build-web and the
# web tests' npm ci (web), Xvfb, wine, chromium, ImageMagick.
set -euo pipefail

build=$(realpath "${1:-build}")
shift || true
players=${*:-qt wine web}
root=$(cd "$(dirname "$0")/../.." && pwd)
pack=$build/bin/slideshow-pack
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=10.5
ticks=$(getconf CLK_TCK)

mkdir "$work/photos"
convert -size 1920x1080 plasma:tomato-steelblue -blur 0x2 -quality 90 "$work/photos/a.jpg"
convert -size 1920x1080 plasma:gold-navy -blur 0x2 -quality 90 "$work/photos/b.jpg"
for transition in fade:2 none; do
  "$pack" create -q -o "$work/${transition%%:*}.show" --size 1920x1080 --delay 2 \
    --transition "$transition" "$work/photos" >/dev/null
done

# CPU ticks (user + system) of the processes named, summed.
cpu_ticks() {
  local total=0 pid
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
  done
  echo "$total"
}

# The pid and all its descendants.
tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(pgrep -P "$pid"); do tree "$child"; done
}

# Percent of a core used by the processes that list_processes prints, over $seconds.
measure() { # list_processes
  sleep 3  # the window is up and the first fade has begun
  local before after
  before=$(cpu_ticks $($1))
  sleep "$seconds"
  after=$(cpu_ticks $($1))
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" \
    'BEGIN { printf "%.1f", 100 * d / t / s }'
}

report() { # player fade none
  awk -v p="$1" -v f="$2" -v n="$3" \
    'BEGIN { printf "%-5s fading %5.1f %%  no transition %5.1f %%  the fade: %5.1f %% of a core\n",
             p, f, n, f - n }'
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display")"
}

for player in $players; do
  declare -A used=()
  for show in fade none; do
    case $player in
    qt)
      printf '{"screens": [{"name": "bench", "x": 0, "y": 0, "width": 2560, "height": 1440}]}' \
        >"$work/screen.json"
      QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" SDL_AUDIODRIVER=dummy \
        XDG_RUNTIME_DIR=$work "$build/bin/slideshow" "$work/$show.show" >/dev/null 2>&1 &
      pid=$!
      qt_processes() { echo "$pid"; }
      used[$show]=$(measure qt_processes)
      kill "$pid"; wait "$pid" 2>/dev/null || true
      ;;
    wine)
      start_xvfb
      export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
      [ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
      wine "$root/build-win32/bin/slideshow.exe" "Z:${work//\//\\}\\$show.show" >/dev/null 2>&1 &
      # This run's player only (its command line names the show in this run's folder), and
      # the X server's share with FADE_BENCH_WITH_X=1.
      wine_processes() {
        pgrep -f "slideshow\\.exe.*$(basename "$work")" || true
        [ -z "${FADE_BENCH_WITH_X:-}" ] || echo "$xvfb_pid"
      }
      used[$show]=$(measure wine_processes)
      wineserver -k || true
      kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true
      ;;
    web)
      "$pack" export-html -o "$work/$show.html" \
        --web-player "$root/build-web/bin/slideshow-web.js" \
        "$work/$show.show"
      cp "$root/bench/fade/fade_bench_page.mjs" "$build/tests/e2e-web/"
      node "$build/tests/e2e-web/fade_bench_page.mjs" "$(command -v chromium)" "$work/$show.html" &
      pid=$!
      web_processes() { tree "$pid"; }
      used[$show]=$(measure web_processes)
      kill "$pid"; wait "$pid" 2>/dev/null || true
      ;;
    esac
  done
  report "$player" "${used[fade]}" "${used[none]}"
  unset used
done
