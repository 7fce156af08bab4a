#!/usr/bin/env bash
# Builds the fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz) and fuzzes for a bounded time from the
# committed inputs. Fails if the target finds anything: the input is then left in
# build/fuzz/findings/ (keep it in fuzz/regressions/ once the fault is fixed).
#
#   scripts/fuzz.sh [seconds]             (default 60)
#   scripts/fuzz.sh --compare [seconds]   (or SWELL_FUZZ_COMPARE=1)
#
# SWELL_FUZZ_JOBS=N runs N fuzzing processes side by side, each for the time given.
#
# --compare also builds the earlier harness (build/fuzz-legacy, the same target
# with SWELL_FUZZ_LEGACY_HARNESS) and runs the two side by side for the same
# time, each from the committed inputs into a scratch folder of its own, then
# prints the inputs per second of each and their ratio. It fails, like the
# plain run, if either finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/fuzz-common.sh

compare="${SWELL_FUZZ_COMPARE:-0}"
if [ "${1:-}" = "--compare" ]; then
  compare=1
  shift
fi
seconds="${1:-60}"
jobs="${SWELL_FUZZ_JOBS:-1}"
build=build/fuzz

fuzz_build "$build"

if [ "$compare" = 1 ]; then
  legacy=build/fuzz-legacy
  fuzz_build "$legacy" -DSWELL_FUZZ_LEGACY_HARNESS=ON
  status=0
  pids=()
  for variant in "$build" "$legacy"; do
    rm -rf "$variant/compare"
    mkdir -p "$variant/compare"
    fuzz_run "$variant/bin/swell_fuzz" "$seconds" "$variant/compare/corpus" "$variant/compare/findings" \
      >"$variant/compare/log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  new_rate=$(fuzz_rate "$build/compare/log")
  old_rate=$(fuzz_rate "$legacy/compare/log")
  echo "fuzz: side by side for ${seconds} s: this harness ${new_rate} inputs/s, the earlier harness ${old_rate} inputs/s"
  awk -v n="$new_rate" -v o="$old_rate" 'BEGIN { if (o > 0) printf "fuzz: %.1f times the earlier pace\n", n / o }'
  found=$(( $(fuzz_found "$build/compare/findings") + $(fuzz_found "$legacy/compare/findings") ))
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "fuzz: a harness found a fault; logs and inputs in $build/compare and $legacy/compare" >&2
    exit 1
  fi
  exit 0
fi

args=()
if [ "$jobs" -gt 1 ]; then
  args+=(-jobs="$jobs" -workers="$jobs")
fi
status=0
fuzz_run "$build/bin/swell_fuzz" "$seconds" "$build/corpus" "$build/findings" "${args[@]}" || status=$?

found=$(fuzz_found "$build/findings")
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  echo "fuzz: the target found a fault (exit $status); inputs in $build/findings:" >&2
  ls -1 "$build/findings" >&2
  exit 1
fi
echo "fuzz: ${seconds} s x ${jobs} job(s), nothing found"
