#!/usr/bin/env bash
# Cross-builds Debian's Little CMS (lcms2) as a static library for i686-w64-mingw32, so that
# slideshow-pack.exe converts colour profiles with the same code as the Linux tool.
# Usage: scripts/build-lcms2-win32.sh <work dir> <toolchain file>
# Installs into <work dir>/install; does nothing when the library is already there, built with
# the options below.
set -euo pipefail
work=$(realpath -m "$1")
toolchain=$(realpath "$2")
prefix=$work/install
# The library is its src/*.c files and needs no configuration, so they are compiled directly:
# only the library, without the tools and the build system's own checks. SSE2 arithmetic, as
# the players and the 64-bit Linux build use, so that the results are the Linux tool's.
cc=$(sed -n -E 's/^set\(CMAKE_C_COMPILER \$\{mingw_prefix\}(.*)\)$/i686-w64-mingw32\1/p' \
  "$toolchain")
ar=i686-w64-mingw32-ar
options=(-O2 -msse2 -mfpmath=sse -ffunction-sections -fno-asynchronous-unwind-tables
  -D__USE_MINGW_ANSI_STDIO=0)
if [ -f "$prefix/lib/liblcms2.a" ] && [ -f "$prefix/include/lcms2.h" ] &&
   [ "$(cat "$prefix/build-options" 2>/dev/null)" = "$cc ${options[*]}" ]; then
  exit 0
fi
command -v "$cc" >/dev/null || { echo "$cc is missing: scripts/install-deps.sh test" >&2; exit 1; }

src=$work/source
"$(dirname "$0")/debian-source.sh" lcms2 "$src"

rm -rf "$work/build"
mkdir -p "$work/build"
objects=()
for file in "$src"/tree/src/*.c; do
  object=$work/build/$(basename "$file" .c).o
  objects+=("$object")
  "$cc" "${options[@]}" -I "$src/tree/include" -c "$file" -o "$object" &
  # At most as many compilers at once as the build may use.
  while [ "$(jobs -rp | wc -l)" -ge "${SLIDESHOW_JOBS:-$(nproc)}" ]; do wait -n; done
done
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
for object in "${objects[@]}"; do
  [ -f "$object" ] || { echo "compiling Little CMS failed: $object is missing" >&2; exit 1; }
done
mkdir -p "$prefix/lib" "$prefix/include"
rm -f "$prefix/lib/liblcms2.a"
"$ar" rcs "$prefix/lib/liblcms2.a" "${objects[@]}"
cp "$src/tree/include/lcms2.h" "$prefix/include/"
printf '%s' "$cc ${options[*]}" >"$prefix/build-options"
echo "Little CMS for i686-w64-mingw32 in $prefix"
