#!/usr/bin/env bash
# Builds the fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz) and fuzzes for a bounded time from the
# committed inputs. Fails if the target finds anything: the input is then left in
# build/fuzz/findings/ (keep it in fuzz/regressions/ once the fault is fixed).
#
#   scripts/fuzz.sh [seconds]     (default 60)
#
# SWELL_FUZZ_JOBS=N runs N fuzzing processes side by side, each for the time given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

seconds="${1:-60}"
jobs="${SWELL_FUZZ_JOBS:-1}"
build=build/fuzz

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSWELL_FUZZ=ON -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=OFF \
  -DSWELL_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --target swell_fuzz

# New inputs go to a scratch folder; the committed folders are only read.
work="$build/corpus"
findings="$build/findings"
mkdir -p "$work" "$findings"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=2048
      -print_final_stats=1 -artifact_prefix="$findings/")
if [ "$jobs" -gt 1 ]; then
  args+=(-jobs="$jobs" -workers="$jobs")
fi

status=0
"$build/bin/swell_fuzz" "${args[@]}" "$work" fuzz/corpus fuzz/regressions || status=$?

found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l)
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  echo "fuzz: the target found a fault (exit $status); inputs in $findings:" >&2
  ls -1 "$findings" >&2
  exit 1
fi
echo "fuzz: ${seconds} s x ${jobs} job(s), nothing found"
