#!/usr/bin/env bash
# Measures how well the fuzz harness finds a fault. Two faults are planted in
# turn (SWELL_FUZZ_PLANTED_FAULT), each only at an odd level-0 pitch of 357 to
# 455 bytes, which only the comparison of the vector and the plain run (and
# the plain run's own checks) sees:
#   vector  with eight lanes, one map cell is one too high (a vector kernel);
#   plain   at side 128, texel (0, 0) is one too high (the plain kernels'
#           encodeLevel, which the plain wasm module and the DLL on a
#           processor without SSE2 run).
# For each fault the fuzz target is built twice: as this harness
# (build/fuzz-planted-FAULT) and as the earlier one
# (build/fuzz-planted-FAULT-legacy). Each build must first report its fault on
# an input that reaches it and nothing on one that does not; then RUNS bounded
# runs of each harness from the committed inputs, side by side with the same
# seeds, and the script counts the runs that find the fault.
#
#   scripts/fuzz-planted.sh [runs] [seconds] [faults]
#       (default 10 runs of 60 s each, faults "vector plain")
#
# SWELL_FUZZ_JOBS=N runs at most N fuzzing processes at once (default 4);
# SWELL_FUZZ_FIRST_SEED=S seeds the runs S, S + 1, ... (default 1), for a
# further measurement with other seeds.
# Logs and inputs are left in build/fuzz-planted-*/planted/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/fuzz-common.sh

runs="${1:-10}"
seconds="${2:-60}"
faults="${3:-vector plain}"
jobs="${SWELL_FUZZ_JOBS:-4}"
first_seed="${SWELL_FUZZ_FIRST_SEED:-1}"
# What a run prints when it meets either fault.
found_pattern="left other state than the plain path|is not the packed map's"

variants=()
for fault in $faults; do
  case "$fault" in
    vector | plain) ;;
    *) echo "fuzz-planted: no fault '$fault' (vector or plain)" >&2; exit 2 ;;
  esac
  fuzz_build "build/fuzz-planted-$fault" -DSWELL_FUZZ_PLANTED_FAULT="$fault"
  fuzz_build "build/fuzz-planted-$fault-legacy" -DSWELL_FUZZ_PLANTED_FAULT="$fault" -DSWELL_FUZZ_LEGACY_HARNESS=ON
  variants+=("build/fuzz-planted-$fault" "build/fuzz-planted-$fault-legacy")
done

# Bind with a knowing resolver, fetch the device, pad rows by P - 256 bytes,
# Noiseinit (size 128, 8 octaves, falloff 0.5, speed 1, multiplier 1), ten frames.
program() {
  python3 -c 'import sys
ops = dict(Bind=0, DeviceInit=2, Init=3, PitchPadding=18, UpdateBurst=21)
pad = int(sys.argv[1]) - 256 + 4
sys.stdout.buffer.write(bytes([ops["Bind"], 2, ops["DeviceInit"], ops["PitchPadding"], pad,
                               ops["Init"], 21, 0, 8, 4, 2, 2, ops["UpdateBurst"], 9]))' "$1"
}

for variant in "${variants[@]}"; do
  rm -rf "$variant/planted"
  mkdir -p "$variant/planted/check"
  program 401 >"$variant/planted/check/reaches"
  program 402 >"$variant/planted/check/misses"
  if "$variant/bin/swell_fuzz" "$variant/planted/check/reaches" >"$variant/planted/check/reaches.log" 2>&1 ||
     ! grep -Eq "$found_pattern" "$variant/planted/check/reaches.log"; then
    echo "fuzz-planted: $variant does not report the planted fault at pitch 401" >&2
    exit 1
  fi
  if ! "$variant/bin/swell_fuzz" "$variant/planted/check/misses" >"$variant/planted/check/misses.log" 2>&1; then
    echo "fuzz-planted: $variant reports a fault at pitch 402, where none is planted" >&2
    exit 1
  fi
done
echo "fuzz-planted: every build reports its fault at pitch 401 and nothing at pitch 402"

# One run: harness folder, run number.
one_run() {
  local variant="$1" k="$2" dir="$1/planted/run-$2"
  mkdir -p "$dir"
  fuzz_run "$variant/bin/swell_fuzz" "$seconds" "$dir/corpus" "$dir/findings" -seed="$((first_seed + k - 1))" \
    >"$dir/log" 2>&1 || true
}

for k in $(seq 1 "$runs"); do
  for variant in "${variants[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    one_run "$variant" "$k" &
  done
done
wait

# found, stopped on another finding, and the mean inputs per second.
count() {
  local variant="$1" found=0 other=0 k rates=""
  for k in $(seq 1 "$runs"); do
    if grep -Eq "$found_pattern" "$variant/planted/run-$k/log"; then
      found=$((found + 1))
    elif [ "$(fuzz_found "$variant/planted/run-$k/findings")" -ne 0 ]; then
      other=$((other + 1))
    fi
    rates="$rates $(fuzz_rate "$variant/planted/run-$k/log")"
  done
  echo "$found $other $(echo "$rates" | awk '{ s = 0; n = 0; for (i = 1; i <= NF; i++) { s += $i; n++ } printf "%.0f", n ? s / n : 0 }')"
}

echo "fuzz-planted: ${runs} runs of ${seconds} s each per harness and fault, seeds ${first_seed} on, side by side (at most ${jobs} at once):"
echo "fuzz-planted:   fault    this harness          the earlier harness"
others=0
for fault in $faults; do
  read -r nf no nr < <(count "build/fuzz-planted-$fault")
  read -r of oo or < <(count "build/fuzz-planted-$fault-legacy")
  printf 'fuzz-planted:   %-7s  %2d of %d (%s inputs/s)   %2d of %d (%s inputs/s)\n' \
    "$fault" "$nf" "$runs" "$nr" "$of" "$runs" "$or"
  others=$((others + no + oo))
done
if [ "$others" -ne 0 ]; then
  echo "fuzz-planted: ${others} runs stopped on another finding (see their findings/)" >&2
  exit 1
fi
