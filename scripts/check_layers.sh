#!/usr/bin/env bash
# Checks that every #include in the engine points down: an engine folder may
# include only from itself or from a folder before it in LAYERS, and nothing
# in engine/ includes from the framework, the toolkit, the game, the tools or
# the tests. A linear order also rules out two folders that include each
# other. Prints each offending line and exits non-zero when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."

LAYERS="core platform files script image video input audio"
# Includes from outside the engine that are known and kept: the display
# device draws a font from a glyph sheet held as a sprite.
KNOWN="engine/video/DisplayDevice.cpp>ui/QVSprite.h"

find engine -name '*.h' -o -name '*.cpp' -o -name '*.c' | sort | xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
	awk -v layers="$LAYERS" -v known="$KNOWN" '
	BEGIN {
		n = split(layers, order, " ")
		for (i = 1; i <= n; ++i)
			rank[order[i]] = i
		k = split(known, pairs, " ")
		for (i = 1; i <= k; ++i)
			allowed[pairs[i]] = 1
		bad = 0
	}
	{
		split($0, parts, ":")
		file = parts[1]
		split(file, path, "/")
		from = path[2]
		if (!(from in rank)) {
			print file ": engine folder \"" from "\" has no place in the layer order"
			bad = 1
			next
		}
		if (!match($0, /"[^"]+"/))
			next
		target = substr($0, RSTART + 1, RLENGTH - 2)
		if (target !~ /\//)
			next                                # a header beside the file
		split(target, tpath, "/")
		if (tpath[1] != "engine" && !((file ">" target) in allowed)) {
			print file ": includes \"" target "\" from outside the engine"
			bad = 1
			next
		}
		if (tpath[1] != "engine")
			next
		to = tpath[2]
		if (!(to in rank)) {
			print file ": includes \"" target "\" from an unknown engine folder"
			bad = 1
		} else if (rank[to] > rank[from]) {
			print file ": includes \"" target "\" from the higher folder engine/" to
			bad = 1
		}
	}
	END { exit bad }'
status=$?
[ $status -eq 0 ] && echo "layers: every engine include points down ($LAYERS)"
exit $status
