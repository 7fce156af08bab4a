# Shared by scripts/fuzz.sh and scripts/fuzz-planted.sh (sourced, not run):
# building a variant of the fuzz target and running it for a bounded time.

# fuzz_build DIR [CMAKE-ARGS...]: the fuzz target with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in DIR; the arguments pick
# the variant (-DSWELL_FUZZ_LEGACY_HARNESS=ON, -DSWELL_FUZZ_PLANTED_FAULT=vector or plain).
fuzz_build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSWELL_FUZZ=ON -DSWELL_TESTS=OFF -DSWELL_TOOLS=OFF -DSWELL_BENCH=OFF \
    -DSWELL_SANITIZE=address,undefined -DSWELL_FUZZ_LEGACY_HARNESS=OFF -DSWELL_FUZZ_PLANTED_FAULT=OFF \
    "$@" >/dev/null
  cmake --build "$dir" --target swell_fuzz
}

# fuzz_run BINARY SECONDS WORK FINDINGS [LIBFUZZER-ARGS...]: fuzzes from the
# committed inputs, new inputs into WORK (the committed folders are only
# read), anything found into FINDINGS. Returns libFuzzer's status.
fuzz_run() {
  local binary="$1" seconds="$2" work="$3" findings="$4"
  shift 4
  mkdir -p "$work" "$findings"
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}" \
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$@" "$work" fuzz/corpus fuzz/regressions
}

# fuzz_found FINDINGS: how many inputs libFuzzer left there.
fuzz_found() {
  find "$1" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l
}

# fuzz_rate LOG: the inputs per second of a run's final statistics.
fuzz_rate() {
  sed -n 's/^stat::average_exec_per_sec: *//p' "$1" | tail -1
}
