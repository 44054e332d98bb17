#!/usr/bin/env bash
# Builds the web player into build-web/bin/slideshow-web.js (one JavaScript file with the
# WebAssembly inside), which slideshow-pack export-html puts into a page.
# Installs the missing packages (Emscripten among them), builds the artwork in the host tree
# build/, builds libjpeg-turbo from Debian's source package with Emscripten once, then the
# player.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=${SLIDESHOW_JOBS:-$(nproc)}

scripts/install-deps.sh test
# Debian's emcc finds its JavaScript parser (node-acorn) through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Host tools: the artwork converter runs at build time, so it comes from a native tree (build/,
# or the one SLIDESHOW_HOST_TREE names).
host=${SLIDESHOW_HOST_TREE:-build}
if [ ! -f "$host/build.ninja" ]; then
  cmake -S . -B "$host" -G Ninja
fi
cmake --build "$host" -j "$jobs" --target artwork
artwork_dir=$(sed -n -E 's/^SLIDESHOW_ARTWORK_DIR:[A-Z]+=(.*)$/\1/p' "$host/CMakeCache.txt")
[ -e "$artwork_dir/bitmap107.bmp" ] || { echo "host tool output missing: '$artwork_dir'" >&2; exit 1; }

jpeg=$root/build-web/libjpeg-turbo/install
scripts/build-libjpeg-web.sh build-web/libjpeg-turbo

toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Configured every time, so that the inputs always come from the host tree used now.
cmake -S . -B build-web -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DSLIDESHOW_WEB=ON -DSLIDESHOW_GUI=OFF \
  -DJPEG_INCLUDE_DIR="$jpeg/include" \
  -DJPEG_LIBRARY_RELEASE="$jpeg/lib/libjpeg.a" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" \
  -DSLIDESHOW_ARTWORK_DIR="$artwork_dir" >/dev/null
cmake --build build-web -j "$jobs" --target slideshow-web
echo "built $root/build-web/bin/slideshow-web.js"
