#!/usr/bin/env bash
# Measures how well the fuzz harness finds a fault: builds the fuzz target
# twice with a fault planted in a vector kernel (SWELL_FUZZ_PLANTED_FAULT: with
# eight lanes and an odd level-0 pitch of 357 to 455 bytes, one map cell is one
# too high, which only the comparison with the plain path sees), once as this
# harness (build/fuzz-planted) and once as the earlier one
# (build/fuzz-planted-legacy). It first checks that both builds report the
# fault on an input that reaches it and nothing on one that does not, then
# runs RUNS bounded runs of each harness from the committed inputs, the two
# side by side with the same seeds, and counts the runs that find the fault.
#
#   scripts/fuzz-planted.sh [runs] [seconds]     (default 6 runs of 60 s each)
#
# SWELL_FUZZ_JOBS=N runs at most N fuzzing processes at once (default 4).
# Logs and inputs are left in build/fuzz-planted*/planted/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/fuzz-common.sh

runs="${1:-6}"
seconds="${2:-60}"
jobs="${SWELL_FUZZ_JOBS:-4}"
new=build/fuzz-planted
old=build/fuzz-planted-legacy
fault="left other state than the plain path"

fuzz_build "$new" -DSWELL_FUZZ_PLANTED_FAULT=ON
fuzz_build "$old" -DSWELL_FUZZ_PLANTED_FAULT=ON -DSWELL_FUZZ_LEGACY_HARNESS=ON

# Bind with a knowing resolver, fetch the device, pad rows by P - 256 bytes,
# Noiseinit (size 128, 8 octaves, falloff 0.5, speed 1, multiplier 1), ten frames.
program() {
  python3 -c 'import sys
ops = dict(Bind=0, DeviceInit=2, Init=3, PitchPadding=18, UpdateBurst=21)
pad = int(sys.argv[1]) - 256 + 4
sys.stdout.buffer.write(bytes([ops["Bind"], 2, ops["DeviceInit"], ops["PitchPadding"], pad,
                               ops["Init"], 21, 0, 8, 4, 2, 2, ops["UpdateBurst"], 9]))' "$1"
}

for variant in "$new" "$old"; do
  rm -rf "$variant/planted"
  mkdir -p "$variant/planted/check"
  program 401 >"$variant/planted/check/reaches"
  program 402 >"$variant/planted/check/misses"
  if "$variant/bin/swell_fuzz" "$variant/planted/check/reaches" >"$variant/planted/check/reaches.log" 2>&1 ||
     ! grep -q "$fault" "$variant/planted/check/reaches.log"; then
    echo "fuzz-planted: $variant does not report the planted fault at pitch 401" >&2
    exit 1
  fi
  if ! "$variant/bin/swell_fuzz" "$variant/planted/check/misses" >"$variant/planted/check/misses.log" 2>&1; then
    echo "fuzz-planted: $variant reports a fault at pitch 402, where none is planted" >&2
    exit 1
  fi
done
echo "fuzz-planted: both builds report the fault at pitch 401 and nothing at pitch 402"

# One run: harness folder, run number (its seed).
one_run() {
  local variant="$1" k="$2" dir="$1/planted/run-$2"
  mkdir -p "$dir"
  fuzz_run "$variant/bin/swell_fuzz" "$seconds" "$dir/corpus" "$dir/findings" -seed="$k" >"$dir/log" 2>&1 || true
}

started=0
for k in $(seq 1 "$runs"); do
  for variant in "$new" "$old"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    one_run "$variant" "$k" &
    started=$((started + 1))
  done
done
wait

count() {
  local variant="$1" found=0 other=0 k
  for k in $(seq 1 "$runs"); do
    if grep -q "$fault" "$variant/planted/run-$k/log"; then
      found=$((found + 1))
    elif [ "$(fuzz_found "$variant/planted/run-$k/findings")" -ne 0 ]; then
      other=$((other + 1))
    fi
  done
  echo "$found $other"
}
read -r new_found new_other < <(count "$new")
read -r old_found new_old_other < <(count "$old")
echo "fuzz-planted: ${runs} runs of ${seconds} s each, side by side (at most ${jobs} at once):"
echo "fuzz-planted:   this harness found the planted fault in ${new_found} of ${runs} runs"
echo "fuzz-planted:   the earlier harness found it in ${old_found} of ${runs} runs"
if [ "$new_other" -ne 0 ] || [ "$new_old_other" -ne 0 ]; then
  echo "fuzz-planted: runs that stopped on another finding: this harness ${new_other}, the earlier ${new_old_other}" >&2
  exit 1
fi
