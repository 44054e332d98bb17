#!/usr/bin/env bash
# Builds Debian's libjpeg-turbo as a static WebAssembly library with Emscripten.
# Usage: scripts/build-libjpeg-web.sh <work dir>
# Installs into <work dir>/install; does nothing when the library is already there. The
# source package comes from Debian's archive, as for the Windows build.
set -euo pipefail
work=$(realpath -m "$1")
prefix=$work/install
if [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ]; then
  exit 0
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JavaScript passes need node-acorn

src=$work/source
"$(dirname "$0")/debian-source.sh" libjpeg-turbo "$src"

# Emscripten's type-size check answers wrongly here, so the sizes of wasm32 are given.
emcmake cmake -S "$src/tree" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
  >/dev/null
cmake --build "$work/build" -j "${SLIDESHOW_JOBS:-$(nproc)}" --target jpeg-static
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$src/tree/jpeglib.h" "$src/tree/jmorecfg.h" "$src/tree/jerror.h" "$work/build/jconfig.h" \
  "$prefix/include/"
echo "libjpeg-turbo for WebAssembly in $prefix"
