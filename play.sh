#!/usr/bin/env bash
# Builds the project and plays a show: the one embedded in the player, or PACKAGE.
# Installs what is missing first; safe to run again (nothing is reinstalled or rebuilt
# needlessly).
# Usage: ./play.sh [PACKAGE]
set -euo pipefail
if [ $# -gt 1 ]; then
  echo "usage: $0 [PACKAGE]" >&2
  exit 2
fi
package=${1:-}
# The path is taken as given, relative to where the script was started.
if [ -n "$package" ] && [ "${package#/}" = "$package" ]; then
  package=$PWD/$package
fi
cd "$(dirname "$0")"
jobs=${SLIDESHOW_JOBS:-$(nproc)}  # parallel build jobs

scripts/install-deps.sh play

if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja
fi
cmake --build build -j "$jobs" --target slideshow

# Without a package the player plays the show it carries.
if [ -z "$package" ]; then
  exec build/bin/slideshow
fi
exec build/bin/slideshow "$package"
