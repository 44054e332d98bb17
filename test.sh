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

# Every tree registers its own tests; one summary line closes the run. test.sh installs every
# tool the tests use, so a skipped test means a broken set-up and fails the run, as does a tree
# without tests or without one of the suites below.
declare -A suites=(  # per tree: the test names (extended regular expressions) that must exist
  [build]="layering mpadec_tests QtMainWindow\\. SdlWave\\. QtPlayer\\. debian_package
           windows_player_executable wine_embedded web_player_e2e"
  [build-asan]="layering mpadec_tests"
  [build-fuzz]="mpeg_fuzz package_fuzz picture_fuzz"
)
passed=0 failed=0 skipped=0 skipped_names=()
for dir in build build-asan build-fuzz; do
  echo "== tests in $dir"
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" 2>&1 | tee "$log" ||
    status=1
  # ctest counts a skipped test as passed: the skipped ones are those it lists as not run.
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1) ||
    true
  if [ -z "$summary" ]; then
    echo "== $dir ran no tests" >&2
    status=1
  else
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
    mapfile -t not_run < <(sed -n -E \
      's/^[[:space:]]+[0-9]+ - (.*) \((Skipped|Disabled)\)$/\1 (\2)/p' "$log")
    # Disabled tests are not in ctest's total; skipped ones are, among the passed.
    skipped_here=$(grep -c '(Skipped)$' < <(printf '%s\n' "${not_run[@]}") || true)
    passed=$((passed + total - bad - skipped_here)); failed=$((failed + bad))
    skipped=$((skipped + ${#not_run[@]}))
    for name in "${not_run[@]}"; do skipped_names+=("$dir: $name"); done
    [ "$bad" -eq 0 ] || status=1
  fi
  names=$(ctest --test-dir "$dir" -N 2>/dev/null | sed -n -E 's/^ *Test +#[0-9]+: //p')
  for suite in ${suites[$dir]}; do
    if ! grep -Eq "^$suite" <<<"$names"; then
      echo "== $dir has no test matching '$suite': that suite was not configured" >&2
      status=1
    fi
  done
  rm -f "$log"
done
if [ ${#skipped_names[@]} -gt 0 ]; then
  echo "== skipped (each one is a fault of the set-up):"
  printf '  %s\n' "${skipped_names[@]}"
  status=1
fi
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $status
