#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds both programs with the generated
# resource archive and starts the game in a window. Arguments are passed to
# the game.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
	echo "Tumblix needs an X display: set DISPLAY, or start this script under xvfb-run" >&2
	exit 1
fi

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/bin/tumblix "$@"
