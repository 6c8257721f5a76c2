#!/usr/bin/env bash
# Installs, on Debian 12, the Debian packages of the project, from its one
# list in two parts: what building and running the game needs (the two
# programs and the resource generator), and what the tests, the benchmarks,
# the fuzz targets and the sanitizer builds add. "setup.sh game" installs the
# first part (scripts/run.sh), "setup.sh" or "setup.sh all" both (the test
# command). Only the missing packages are installed; nothing happens when all
# are present.
set -euo pipefail

# Building and running the game: compiler and build tools; SDL (which brings
# the X, ALSA and PulseAudio development files and libcaca's static
# archives), zlib, libjpeg, libpng, Ogg Vorbis, Lua and ALSA, whose error
# messages the audio device takes over; cairo with the DejaVu fonts,
# libvorbisenc (in libvorbis-dev) and libzip for the resource generator.
GAME_PACKAGES=(
  build-essential cmake pkg-config
  libsdl1.2-dev zlib1g-dev libjpeg62-turbo-dev libpng-dev
  libogg-dev libvorbis-dev liblua5.4-dev libasound2-dev
  libcairo2-dev fonts-dejavu-core libzip-dev
)
# What the test command adds: git and clang-format for the layout check,
# GoogleTest, Google Benchmark and pixman (the benchmarks' peer), clang with
# its sanitizer and libFuzzer runtimes, and the virtual X server and xdotool
# of the display and whole-program tests.
TEST_PACKAGES=(
  git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool
)

case "${1:-all}" in
game) PACKAGES=("${GAME_PACKAGES[@]}") ;;
all) PACKAGES=("${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
*)
  echo "usage: setup.sh [game|all]: game installs what building and running the game needs, all (the default) adds what the tests need" >&2
  exit 2
  ;;
esac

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
