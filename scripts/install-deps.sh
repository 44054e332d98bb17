#!/usr/bin/env bash
# Installs the Debian packages a command needs, only those that are missing.
# Usage: scripts/install-deps.sh play|test
set -euo pipefail

play_packages=(
  build-essential cmake ninja-build pkg-config
  libjpeg62-turbo-dev liblcms2-dev
  qt6-base-dev libsdl2-dev
  # build/ is one tree for playing and testing: configuring it finds the test libraries too.
  libgtest-dev libbenchmark-dev
)
test_packages=(
  "${play_packages[@]}"
  libjpeg-turbo-progs
  clang libclang-rt-14-dev
  lame twolame
  # Other decoders, timed beside mpadec by bench/mpeg/compare-decoders.sh.
  mpg123 ffmpeg
  # The picture viewer the player's start-up is timed against (bench/startup/start-up.sh),
  # and the XTest library its screen probe presses keys with.
  feh libxtst-dev
  xvfb xauth
  # nasm assembles libjpeg-turbo's SIMD code for the Windows player.
  g++-mingw-w64-i686 binutils-mingw-w64-i686 dpkg-dev nasm
  wine wine32 fonts-wine xdotool imagemagick
  # A show executable signed with a throw-away certificate (the Wine test "signed").
  osslsigncode openssl
  # The packages: cpack's dependency scan (dpkg-dev, above), the Windows zip, and the checks
  # of the installed package.
  zip lintian desktop-file-utils shared-mime-info groff-base
  # The web player: Emscripten compiles it, headless Chromium runs its end-to-end tests
  # (driven by puppeteer-core from npm, installed by the tests with npm ci).
  emscripten chromium
)

case "${1:-}" in
  play) wanted=("${play_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm: Debian's package, unless the installed Node.js brings its own.
if [ "$1" = test ] && ! command -v npm >/dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 is an i386 package.
if [[ " ${missing[*]} " == *" wine32 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get -o DPkg::Lock::Timeout=600 update
apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}"
