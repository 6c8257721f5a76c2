#!/usr/bin/env bash
# Checks that every #include of the engine, the framework and the toolkit
# points down. In the engine a folder may include only from itself or from a
# folder before it in LAYERS, and nothing from the framework, the toolkit,
# the game, the tools or the tests but the one known include below (a linear
# order also rules out two folders that include each other). Above it, the
# framework and the toolkit (ui) never include the game, the tools or the
# tests; the toolkit takes from the framework only framework/PuzzleGame.h,
# whose s_pGame is how dialogs, control delegates and sprites reach the
# running game, and only in its sources (PuzzleGame.h includes toolkit
# headers). It also checks that every source of the three upper floors opens
# with a banner line. Prints each offending line and exits non-zero when
# there is one.
set -uo pipefail
cd "$(dirname "$0")/.."

LAYERS="core platform files script image video input audio"
# Includes from outside the engine that are known and kept: the display
# device draws a font from a glyph sheet held as a sprite.
KNOWN="engine/video/DisplayDevice.cpp>ui/QVSprite.h"
# What the toolkit may take from the framework: the game pointer.
UI_FROM_FRAMEWORK="framework/PuzzleGame.h"

# The file lists come from the tree itself (scripts/sources.sh), which
# fails when it finds nothing, so that neither check passes without reading
# a file.
if ! lower=$(bash scripts/sources.sh engine framework ui) || ! upper=$(bash scripts/sources.sh framework ui game); then
	echo "layers: no sources to check"
	exit 1
fi

printf '%s\n' "$lower" |
	xargs -d '\n' grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
	awk -v layers="$LAYERS" -v known="$KNOWN" -v uiFramework="$UI_FROM_FRAMEWORK" '
	BEGIN {
		n = split(layers, order, " ")
		for (i = 1; i <= n; ++i)
			rank[order[i]] = i
		k = split(known, pairs, " ")
		for (i = 1; i <= k; ++i)
			allowed[pairs[i]] = 1
		bad = 0
	}
	function offend(text) {
		print text
		bad = 1
	}
	{
		split($0, parts, ":")
		file = parts[1]
		split(file, path, "/")
		floor = path[1]
		if (!match($0, /"[^"]+"/))
			next
		target = substr($0, RSTART + 1, RLENGTH - 2)
		if (target !~ /\//)
			next                                # a header beside the file
		split(target, tpath, "/")
		top = tpath[1]
		if (floor == "framework") {
			if (top != "engine" && top != "framework" && top != "ui")
				offend(file ": includes \"" target "\": the framework includes only the engine, itself and the toolkit")
			next
		}
		if (floor == "ui") {
			if (top == "framework") {
				if (target != uiFramework)
					offend(file ": includes \"" target "\": the toolkit takes only " uiFramework " from the framework")
				else if (file !~ /\.(cpp|c)$/)
					offend(file ": includes \"" target "\" in a header: " uiFramework " includes the toolkit itself")
			} else if (top != "engine" && top != "ui") {
				offend(file ": includes \"" target "\": the toolkit includes only the engine, itself and " uiFramework)
			}
			next
		}
		from = path[2]
		if (!(from in rank)) {
			offend(file ": engine folder \"" from "\" has no place in the layer order")
			next
		}
		if (top != "engine") {
			if (!((file ">" target) in allowed))
				offend(file ": includes \"" target "\" from outside the engine")
			next
		}
		to = tpath[2]
		if (!(to in rank))
			offend(file ": includes \"" target "\" from an unknown engine folder")
		else if (rank[to] > rank[from])
			offend(file ": includes \"" target "\" from the higher folder engine/" to)
	}
	END { exit bad }'
status=$?
[ $status -eq 0 ] && echo "layers: every engine include points down ($LAYERS); framework and ui include no game; ui takes only $UI_FROM_FRAMEWORK from framework"

# Every source of the framework, the toolkit and the game opens with a line
# that names its concern, so that a reader finds a behaviour from the files.
unnamed=0
while IFS= read -r file; do
	if ! head -n 1 "$file" | grep -q '^// [^ ]'; then
		echo "$file: does not open with a comment line naming its concern"
		unnamed=1
	fi
done <<<"$upper"
[ $unnamed -eq 0 ] && echo "banners: every source of framework, ui and game opens with a line naming its concern"
[ $status -eq 0 ] && [ $unnamed -eq 0 ]
