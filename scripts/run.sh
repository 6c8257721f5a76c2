#!/usr/bin/env bash
# Sets up a Debian 12 machine with what the game needs, builds both programs
# and the generated resource archive (nothing else: no tests, benchmarks or
# fuzz targets) and starts the game in a window. Arguments are passed to the
# game.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
	echo "Tumblix needs an X display: set DISPLAY, or start this script under xvfb-run" >&2
	exit 1
fi

bash scripts/setup.sh game
# A first configure leaves the tests and benchmarks out, so that it needs
# none of their packages; a folder the test command has configured already
# keeps its settings (and its test programs), and the build below still
# makes only the game's targets.
game_only=()
if [ ! -f build/release/CMakeCache.txt ]; then
	game_only=(-DTX_TESTS=OFF -DTX_BENCH=OFF)
fi
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo "${game_only[@]}" >/dev/null
cmake --build build/release -j "$(nproc)" --target tumblix tumblix-static resources
exec build/release/bin/tumblix "$@"
