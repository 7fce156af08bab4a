// libFuzzer entry: one input is one run of the operation interpreter, on a
// memory device of its own, from the module's load state back to it. Any
// broken promise aborts, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "operations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> problems = swell::fuzz::runOperations(data, size);
    if (problems.empty()) return 0;
    for (const std::string& p : problems) std::fprintf(stderr, "swell fuzz: %s\n", p.c_str());
    std::abort();
}
