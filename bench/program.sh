#!/usr/bin/env bash
# Builds the release programs and measures the installed game from the
# outside (see bench/program.cpp): start-up time, peak memory and processor
# use at rest and in play, over several runs (5 unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target bench_program tumblix resources >/dev/null
exec build/release/bench/bench_program "${1:-5}"
