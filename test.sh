#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, the same tests under the address and
# undefined-behaviour sanitizers, the fuzz targets for a bounded time, and the end-to-end
# tests of the players. Exit status is non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=${SLIDESHOW_JOBS:-$(nproc)}  # parallel build and test jobs

scripts/install-deps.sh test

# A tree that fails to configure or build fails the run, but the other trees are still built
# and every test that could be built still runs, so one fault does not hide the others.
status=0
# A tree is configured again whenever its options differ from those it was last configured
# with (kept in DIR/configure-options), so a changed option is never silently ignored.
build_tree() { # dir, extra cmake arguments...
  local dir=$1; shift
  local options; options=$(printf '%s\n' "$@")
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/configure-options" 2>/dev/null)" != "$options" ]; then
    rm -f "$dir/configure-options"
    cmake -S . -B "$dir" -G Ninja "$@" || { echo "== configuring $dir failed" >&2; status=1; return; }
    printf '%s' "$options" >"$dir/configure-options"
  fi
  # -k 0: ninja goes on past a failing target, so that every other test executable is built.
  cmake --build "$dir" -j "$jobs" -- -k 0 || { echo "== building $dir failed" >&2; status=1; }
}

# Each tree's inputs from another tree are passed as options: the Windows player for the Wine
# tests, the web player for the browser tests, the package tests' seeds for the package fuzzer.
build_tree build -DSLIDESHOW_WINDOWS_PLAYER="$root/build-win32/bin/slideshow.exe" \
  -DSLIDESHOW_WEB_PLAYER="$root/build-web/bin/slideshow-web.js"
build_tree build-asan -DSLIDESHOW_SANITIZE=ON -DSLIDESHOW_GUI=OFF
build_tree build-fuzz -DSLIDESHOW_FUZZ=ON -DSLIDESHOW_GUI=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSLIDESHOW_PACKAGE_SEEDS="$root/build/fuzz-seeds/package"

if [ -x ./build-windows.sh ]; then
  ./build-windows.sh || { echo "== the Windows build failed" >&2; status=1; }
fi
if [ -x ./build-web.sh ]; then
  ./build-web.sh || { echo "== the web build failed" >&2; status=1; }
fi

# Every tree registers its own tests; one summary line closes the run.
passed=0 failed=0
for dir in build build-asan build-fuzz; do
  echo "== tests in $dir"
  log=$(mktemp)
  if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log"; then status=1; fi
  grep -q 'tests failed out of' "$log" || { grep -q 'No tests were found' "$log" || status=1; }
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -n "$summary" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
    passed=$((passed + total - bad)); failed=$((failed + bad))
    [ "$bad" -eq 0 ] || status=1
  fi
  rm -f "$log"
done
echo "tests: $passed passed, $failed failed"
exit $status
