#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, in build/fuzz) and runs them.
#
#   bash scripts/fuzz.sh [-t SECONDS] [-p PARALLEL] [-m RSS_MB] [NAME...]
#
#   -t SECONDS   how long each target runs (default 600)
#   -p PARALLEL  how many targets run at the same time (default 1)
#   -m RSS_MB    libFuzzer's memory limit per target (default 2048); the
#                targets cap a decoded picture at 1 to 16 MB and an archive
#                member at 256 KB, so the limit holds
#   NAME         fuzz_NAME.cpp in tests/fuzz (zip, tga, jpeg, png, ...);
#                without a name every target runs
#
# A dictionary tests/fuzz/NAME.dict (the format's markers and signatures)
# is handed to the fuzzer when there is one.
# Each target works in build/fuzz/work/NAME: the checked-in corpus
# tests/fuzz/corpus/NAME is copied into work/NAME/corpus, which the fuzzer
# then grows; the tree's corpus is never written. Crashing, leaking or slow
# inputs land in work/NAME/artifacts, the fuzzer's output in work/NAME/log.
# A finding worth keeping is minimised by hand
#   build/fuzz/tests/fuzz_NAME -minimize_crash=1 -runs=10000 ARTIFACT
# and then added to tests/fuzz/corpus/NAME, where every test run replays it.
# The last lines printed are one per target: executions, seconds, new
# corpus entries and the artifacts found.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=600
parallel=1
rss=2048
while getopts "t:p:m:h" opt; do
	case $opt in
	t) seconds=$OPTARG ;;
	p) parallel=$OPTARG ;;
	m) rss=$OPTARG ;;
	*) sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
	esac
done
shift $((OPTIND - 1))

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
	for f in tests/fuzz/fuzz_*.cpp; do
		n=$(basename "$f" .cpp)
		names+=("${n#fuzz_}")
	done
fi
for n in "${names[@]}"; do
	if [ ! -f "tests/fuzz/fuzz_$n.cpp" ]; then
		echo "fuzz: no target tests/fuzz/fuzz_$n.cpp" >&2
		exit 2
	fi
done

if ! command -v clang++ >/dev/null; then
	echo "fuzz: clang++ is missing (bash scripts/setup.sh installs it)" >&2
	exit 1
fi

dir=build/fuzz
mkdir -p "$dir"
if ! CC=clang CXX=clang++ cmake -S . -B "$dir" -DTX_FUZZ=ON -DTX_TESTS=OFF -DTX_BENCH=OFF \
	-DTX_WERROR=ON -DTX_SANITIZE=address,undefined >"$dir.configure.log" 2>&1; then
	cat "$dir.configure.log"
	exit 1
fi
targets=()
for n in "${names[@]}"; do
	targets+=("fuzz_$n")
done
if ! cmake --build "$dir" -j "${JOBS:-3}" --target "${targets[@]}" >"$dir.build.log" 2>&1; then
	grep -E "error|warning" "$dir.build.log" | head -n 40
	echo "fuzz: build failed ($dir.build.log)" >&2
	exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# run_one NAME: one target for the given time on a copy of its corpus.
run_one() {
	local n=$1
	local work=$dir/work/$n
	mkdir -p "$work/corpus" "$work/artifacts"
	if [ -d "tests/fuzz/corpus/$n" ]; then
		cp -n "tests/fuzz/corpus/$n"/* "$work/corpus/" 2>/dev/null || true
	fi
	local dict=()
	if [ -f "tests/fuzz/$n.dict" ]; then
		dict=(-dict="tests/fuzz/$n.dict")
	fi
	local before start
	before=$(ls "$work/corpus" | wc -l)
	start=$(date +%s)
	"$dir/tests/fuzz_$n" "$work/corpus" "${dict[@]}" \
		-max_total_time="$seconds" -rss_limit_mb="$rss" -malloc_limit_mb="$rss" -timeout=10 -close_fd_mask=1 \
		-print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1
	local rc=$?
	local execs secs after found
	secs=$(($(date +%s) - start))
	execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
	after=$(ls "$work/corpus" | wc -l)
	found=$(ls "$work/artifacts" | wc -l)
	echo "fuzz $n: ${execs:-?} executions in $secs s, corpus $before -> $after, artifacts $found, exit $rc"
}

pids=()
for n in "${names[@]}"; do
	run_one "$n" &
	pids+=($!)
	if [ ${#pids[@]} -ge "$parallel" ]; then
		wait "${pids[0]}"
		pids=("${pids[@]:1}")
	fi
done
wait
