#!/usr/bin/env bash
# sources.sh [FOLDER...]: the C and C++ sources (.cpp, .h, .c) under the
# given folders of the project (all of it by default), one path a line,
# sorted, for the test command's checks. It reads the tree itself, leaving
# out the build folders, so the checks read the same files in a git
# checkout and in an exported source tree. Finding no file is an error: it
# says so and exits non-zero, so that a check never passes for want of
# files.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
[ $# -gt 0 ] || set -- .

list=$(find "$@" \( -path ./build -o -path './build-*' -o -name .git \) -prune -o \
	-type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's|^\./||' | LC_ALL=C sort)
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] || [ -z "$list" ]; then
	echo "sources: no C or C++ source found under $* in $PWD" >&2
	exit 1
fi
printf '%s\n' "$list"
