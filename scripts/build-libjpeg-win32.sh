#!/usr/bin/env bash
# Cross-builds Debian's libjpeg-turbo as a static library for i686-w64-mingw32.
# Usage: scripts/build-libjpeg-win32.sh <work dir> <toolchain file>
# Installs into <work dir>/install; does nothing when the library is already there, built with
# the options below.
set -euo pipefail
work=$(realpath -m "$1")
toolchain=$(realpath "$2")
prefix=$work/install
# Optimised for size, with the player's SSE2 arithmetic and the system's printf (MinGW's own,
# which the error messages would pull in, is 30 KB more). The library's SIMD code (assembled
# by nasm; it picks SSE2 or AVX2 at run time) makes a camera photo's decode about three times
# faster than the plain C code. Each function has its own section, so that the player's link
# drops the unused ones.
options=(-DCMAKE_BUILD_TYPE=MinSizeRel
  "-DCMAKE_C_FLAGS=-msse2 -mfpmath=sse -fno-asynchronous-unwind-tables -ffunction-sections -D__USE_MINGW_ANSI_STDIO=0"
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  -DWITH_JPEG8=OFF)
if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ] &&
   [ "$(cat "$prefix/build-options" 2>/dev/null)" = "${options[*]}" ]; then
  exit 0
fi

command -v nasm >/dev/null || { echo "nasm is missing: scripts/install-deps.sh test" >&2; exit 1; }
src=$work/source
"$(dirname "$0")/debian-source.sh" libjpeg-turbo "$src"

rm -rf "$work/build"
cmake -S "$src/tree" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >/dev/null
cmake --build "$work/build" -j "${SLIDESHOW_JOBS:-$(nproc)}" --target jpeg-static
# Only the library is built (the tools would need more), so its files are copied by hand.
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$src/tree/jpeglib.h" "$src/tree/jmorecfg.h" "$src/tree/jerror.h" "$work/build/jconfig.h" \
  "$prefix/include/"
printf '%s' "${options[*]}" >"$prefix/build-options"
echo "libjpeg-turbo for i686-w64-mingw32 in $prefix"
