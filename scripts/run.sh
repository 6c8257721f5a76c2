#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the project with its generated
# resource archive and starts the game. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"

if [ -x build/release/bin/tumblix ]; then
	exec build/release/bin/tumblix "$@"
fi
echo "The game itself is not built yet. Built so far:"
find build/release -maxdepth 3 -type f \( -name '*.a' -o -perm -u+x \) \
	! -path '*/CMakeFiles/*' -printf '  %P\n' | sort
