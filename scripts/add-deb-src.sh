#!/usr/bin/env bash
# Makes sure apt-get source can fetch libjpeg-turbo: adds a deb-src entry for the archive the
# binary packages come from when there is none. apt checks the source files against the
# archive's signed index, as it does for binary packages.
# Usage: scripts/add-deb-src.sh
set -euo pipefail
if ! apt-get source --print-uris libjpeg-turbo >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "no deb-src entry for libjpeg-turbo; run as root to add one" >&2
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
