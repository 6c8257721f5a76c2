#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the project twice (a normal build and
# one with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test in both, under a virtual X server; a third, ThreadSanitizer build
# makes and runs only the audio tests, where the two threads meet. Before the
# builds it checks the layout of the sources (clang-format) and that every
# include of the engine, the framework and the toolkit points down
# (scripts/check_layers.sh). The console shows
# each build's progress and the failures only; the full logs stay in the
# build folders (build/format.log, build/NAME.configure.log, .build.log,
# .ctest.log), which are kept, so a second run only rebuilds what changed. The last line totals the
# tests one by one, from the results each test program wrote; the script
# exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh || exit 1

JOBS=${JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
# The X client library keeps a few locale strings to the end; the real X
# server tests would report them as leaks.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

total_pass=0
total_fail=0
total_skip=0
status=0

mkdir -p build

# The sources keep one layout: the formatter's, from .clang-format.
echo "=== format: clang-format --dry-run over the sources"
if ! command -v clang-format >/dev/null; then
	echo "format: clang-format is missing (bash scripts/setup.sh installs it)"
	status=1
elif ! sources=$(bash scripts/sources.sh); then
	echo "format: no sources to check"
	status=1
elif ! printf '%s\n' "$sources" | xargs -d '\n' clang-format --dry-run -Werror >build/format.log 2>&1; then
	grep -E "error:" build/format.log | sed -E 's/:[0-9]+:[0-9]+: error: .*//' | sort -u | sed 's/^/format: not formatted: /' | head -n 40
	echo "format: run clang-format -i on the files above (full report: build/format.log)"
	status=1
else
	echo "format: ok"
fi
bash scripts/check_layers.sh || status=1

# build_progress <name>: passes the build's output through to its log and
# prints the build's percentage whenever it has gone up by 10 or more.
build_progress() {
	awk -v name="$1" '
		match($0, /^\[ *[0-9]+%\]/) {
			p = substr($0, RSTART + 1, RLENGTH - 2) + 0
			if (p >= shown + 10 || (p == 100 && shown < 100)) {
				printf "%s: build %d%%\n", name, p
				fflush()
				shown = p
			}
		}'
}

# ctest_failures: from ctest's report, what a reader needs on the console:
# each failed test with its output, and the closing summary.
ctest_failures() {
	awk '
		/^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ {
			show = ($0 !~ / Passed / && $0 !~ /Skipped/ && $0 !~ /\(Disabled\)/)
			if (show) print
			next
		}
		/^ *Start +[0-9]+:/ { next }
		/tests passed, [0-9]+ tests? failed out of/ { summary = 1 }
		summary || show { print }'
}

# test_totals <results folder>: from ctest's report, "passed failed skipped"
# counted test by test. CTest runs a GoogleTest program one suite at a time,
# each writing its results to <results folder>/<ctest name>.xml; the tests
# there are counted one by one. A run that failed without a failed test in
# its results (a crash, a leak report at exit, a time-out) counts as one
# failure; a ctest test without results counts as itself.
test_totals() {
	awk -v results="$1" '
		function count(file,    line, n, off, skip, fail, cases, failed, skipped) {
			n = 0
			while ((getline line <file) > 0) {
				if (line ~ /<testcase /) {
					if (n && !off) { cases++; failed += fail; skipped += skip }
					n = 1
					off = line ~ /status="notrun"/
					skip = line ~ /result="skipped"/
					fail = 0
				} else if (line ~ /<failure /) {
					fail = 1
				}
			}
			close(file)
			if (n && !off) { cases++; failed += fail; skipped += skip }
			got_cases = cases; got_failed = failed; got_skipped = skipped
			return n
		}
		/^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ {
			name = $0
			sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name)
			sub(/ .*/, "", name)
			if ($0 ~ /\(Disabled\)/) next
			ok = $0 ~ / Passed /
			skipped_run = !ok && $0 ~ /Skipped/
			file = name
			gsub("/", "_", file)
			file = results "/" file ".xml"
			got_cases = got_failed = got_skipped = 0
			if ((getline probe <file) > 0) {
				close(file)
				count(file)
				if (!ok && !skipped_run && got_failed == 0) got_failed = 1
				pass += got_cases - got_failed - got_skipped
				fail += got_failed
				skip += got_skipped
			} else if (ok) {
				pass++
			} else if (skipped_run) {
				skip++
			} else {
				fail++
			}
		}
		END { printf "%d %d %d\n", pass, fail, skip }'
}

# run_suite <name> <build dir> <cmake args...>. SUITE_TARGET builds that
# target alone, SUITE_TESTS picks the tests (a ctest -R pattern) and
# SUITE_PREFIX runs the build and the tests under a command.
run_suite() {
	local name=$1 dir=$2
	shift 2
	echo "=== $name: configure and build ($dir)"
	# The tests are asked for by name: scripts/run.sh leaves them out of a
	# build folder it configures first.
	if ! cmake -S . -B "$dir" -DTX_WERROR=ON -DTX_TESTS=ON "$@" >"$dir.configure.log" 2>&1; then
		cat "$dir.configure.log"
		echo "$name: configure failed"
		status=1
		return
	fi
	${SUITE_PREFIX:-} cmake --build "$dir" -j "$JOBS" ${SUITE_TARGET:+--target "$SUITE_TARGET"} 2>&1 |
		tee "$dir.build.log" | build_progress "$name"
	if [ "${PIPESTATUS[0]}" -ne 0 ]; then
		grep -E "error|warning" "$dir.build.log" | head -n 60
		tail -n 20 "$dir.build.log"
		echo "$name: build failed"
		status=1
		return
	fi
	echo "=== $name: tests"
	local log="$dir.ctest.log"
	rm -rf "$dir/gtest-results"
	# -noreset: without it the server resets whenever its last client
	# leaves, and a connection made meanwhile is lost; SDL's X11 driver
	# closes its first connection and at once opens another, so a display
	# test that is the server's only client would now and then find no display.
	(cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
		${SUITE_PREFIX:-} ctest --output-on-failure --timeout 600 -j "$JOBS" ${SUITE_TESTS:+-R "$SUITE_TESTS"}) >"$log" 2>&1
	ctest_failures <"$log"
	local line
	line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1)
	if [ -z "$line" ]; then
		echo "$name: ctest did not finish"
		status=1
		return
	fi
	local failed passed_tests failed_tests skipped_tests
	failed=$(echo "$line" | sed -E 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
	read -r passed_tests failed_tests skipped_tests < <(test_totals "$dir/gtest-results" <"$log")
	total_pass=$((total_pass + passed_tests))
	total_fail=$((total_fail + failed_tests))
	total_skip=$((total_skip + skipped_tests))
	[ "$failed" -eq 0 ] && [ "$failed_tests" -eq 0 ] || status=1
}

run_suite "normal" build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTX_BENCH=ON
run_suite "asan+ubsan" build/asan -DCMAKE_BUILD_TYPE=Debug -DTX_SANITIZE=address,undefined -DTX_BENCH=OFF
# ThreadSanitizer of gcc 12 can abort at start ("unexpected memory mapping")
# under the high mmap randomisation of newer kernels; without address-space
# randomisation it always starts, so the suite runs under setarch -R where
# the machine allows it.
tsan_prefix=
if setarch "$(uname -m)" -R true 2>/dev/null; then
	tsan_prefix="setarch $(uname -m) -R"
fi
SUITE_TARGET=test_audio SUITE_TESTS='^audio\.' SUITE_PREFIX=$tsan_prefix \
	run_suite "tsan (audio)" build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTX_SANITIZE=thread -DTX_BENCH=OFF

echo
echo "total: ${total_pass} passed, ${total_fail} failed, ${total_skip} skipped"
exit $status
