#!/usr/bin/env bash
# Makes the release packages in packages/ (or the folder given): the Debian package of the
# Linux build (cpack in build/) and a zip of the Windows players, slideshow-pack.exe and the web
# player its exports use, with a short README.
# Usage: scripts/make-packages.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-packages}")
jobs=${SLIDESHOW_JOBS:-$(nproc)}

scripts/install-deps.sh test
mkdir -p "$out"

# The Linux package, from the native tree (configured with its defaults when it is new).
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja
fi
# The web player first: the package installs it for the tool's exports.
./build-web.sh
cmake --build build -j "$jobs" --target slideshow slideshow-bare slideshow-pack mpadec \
  documentation desktop_icon
(cd build && cpack -G DEB -B "$out/cpack" >/dev/null)
mv "$out"/cpack/*.deb "$out/"
rm -rf "$out/cpack"

# The Windows players and tool (built by build-windows.sh, which uses the native tree's tools),
# with the web player the tool's exports put into pages (built above).
./build-windows.sh
version=$(sed -n -E 's/^CMAKE_PROJECT_VERSION:[A-Z]+=(.*)$/\1/p' build/CMakeCache.txt)
name=slideshow-$version-win32
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp build-win32/bin/slideshow.exe build-win32/bin/slideshow-bare.exe \
   build-win32/bin/slideshow-pack.exe build-web/bin/slideshow-web.js "$stage/$name/"
# Windows line ends for Notepad.
sed 's/$/\r/' resources/windows/README.txt >"$stage/$name/README.txt"
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -X -r "$out/$name.zip" "$name")

ls -l "$out"/*.deb "$out/$name.zip"
