#!/usr/bin/env bash
# Installs, on Debian 12, every Debian package the build, the tests, the
# benchmarks, the fuzz targets and the resource generator need. Only the
# missing ones are installed; nothing happens when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl1.2-dev zlib1g-dev libjpeg62-turbo-dev libpng-dev
  libogg-dev libvorbis-dev liblua5.4-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xauth xdotool
  libpixman-1-dev
  libcairo2-dev fonts-dejavu-core libzip-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: installing the missing packages (${missing[*]}) needs root, and sudo is not installed: run this as root, or install sudo first" >&2
    exit 1
  fi
  SUDO=sudo
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
