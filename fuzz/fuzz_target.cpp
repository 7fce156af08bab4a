// libFuzzer entry: one input is one run of the operation interpreter, on a
// memory device of its own, from the module's load state back to it. Any
// broken promise aborts, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "operations.h"

#if !SWELL_FUZZ_LEGACY_HARNESS
// The run's explicit features (operations.h): libFuzzer reads every byte of
// this section as a counter after each input and clears them before the next.
__attribute__((section("__libfuzzer_extra_counters"), used)) static std::uint8_t g_extraCounters[swell::fuzz::features::kCount];

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    swell::fuzz::features::g_counters = g_extraCounters;
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> problems = swell::fuzz::runOperations(data, size);
    if (problems.empty()) return 0;
    for (const std::string& p : problems) std::fprintf(stderr, "swell fuzz: %s\n", p.c_str());
    std::abort();
}
