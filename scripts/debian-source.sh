#!/usr/bin/env bash
# Fetches one of Debian's source packages (libjpeg-turbo, lcms2) and unpacks it into DIR/tree
# (DIR is emptied first), adding a deb-src entry for the archive the binary packages come from
# when there is none. apt checks the files it fetches against the archive's signed index, and
# dpkg-source the tarballs against the .dsc (and applies Debian's patches).
# Usage: scripts/debian-source.sh PACKAGE DIR
set -euo pipefail
package=$1
src=$(realpath -m "$2")
if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "no deb-src entry for $package; run as root to add one" >&2
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/debian-src.sources
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' \
      > /etc/apt/sources.list.d/debian-src.list
  else
    echo "cannot find the Debian archive in /etc/apt to add a deb-src entry" >&2
    exit 1
  fi
  apt-get -o DPkg::Lock::Timeout=600 update
fi

rm -rf "$src"
mkdir -p "$src"
# dpkg-source warns that it has no key to check the .dsc's signature with: shown only on failure.
if ! output=$(cd "$src" && apt-get source --download-only "$package" 2>&1 &&
              dpkg-source -x ./*.dsc tree 2>&1); then
  echo "$output" >&2
  exit 1
fi
