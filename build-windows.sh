#!/usr/bin/env bash
# Cross-builds the 32-bit Windows players and slideshow-pack.exe, stripped Release builds:
# build-win32/bin/slideshow.exe
# (with the default show) and build-win32/bin/slideshow-bare.exe (without; shows are embedded
# into it).
# Installs the missing packages (MinGW-w64, Wine, the deb-src entry for libjpeg-turbo),
# builds the host tools in build/ (the default show, the artwork, the dialog resource),
# cross-builds libjpeg-turbo and Little CMS from Debian's source packages once, then the players
# and the tool.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=${SLIDESHOW_JOBS:-$(nproc)}

scripts/install-deps.sh test

# Host tools: they run at build time, so they come from a native tree (build/, or the one
# SLIDESHOW_HOST_TREE names).
host=${SLIDESHOW_HOST_TREE:-build}
if [ ! -f "$host/build.ninja" ]; then
  cmake -S . -B "$host" -G Ninja
fi
cmake --build "$host" -j "$jobs" --target default_show artwork dialog_rc

cache_value() { # variable name -> its value in the host tree's cache
  sed -n -E "s/^$1:[A-Z]+=(.*)$/\1/p" "$host/CMakeCache.txt"
}
default_show=$(cache_value SLIDESHOW_DEFAULT_SHOW)
artwork_dir=$(cache_value SLIDESHOW_ARTWORK_DIR)
dialog_rc=$(cache_value SLIDESHOW_DIALOG_RC)
for f in "$default_show" "$artwork_dir" "$dialog_rc"; do
  [ -e "$f" ] || { echo "host tool output missing: '$f'" >&2; exit 1; }
done

toolchain=$root/cmake/mingw-i686.cmake
jpeg=$root/build-win32/libjpeg-turbo/install
scripts/build-libjpeg-win32.sh build-win32/libjpeg-turbo "$toolchain"
lcms2=$root/build-win32/lcms2/install
scripts/build-lcms2-win32.sh build-win32/lcms2 "$toolchain"

# Configured every time, so that the inputs always come from the host tree used now.
cmake -S . -B build-win32 -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DSLIDESHOW_WIN32=ON -DSLIDESHOW_GUI=OFF \
  -DJPEG_INCLUDE_DIR="$jpeg/include" \
  -DJPEG_LIBRARY_RELEASE="$jpeg/lib/libjpeg.a" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" \
  -DLCMS2_INCLUDE_DIR="$lcms2/include" -DLCMS2_LIBRARY="$lcms2/lib/liblcms2.a" \
  -DSLIDESHOW_DEFAULT_SHOW="$default_show" \
  -DSLIDESHOW_ARTWORK_DIR="$artwork_dir" \
  -DSLIDESHOW_DIALOG_RC="$dialog_rc" >/dev/null
cmake --build build-win32 -j "$jobs"
echo "built $root/build-win32/bin/slideshow.exe, slideshow-bare.exe and slideshow-pack.exe"
