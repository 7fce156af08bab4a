#include "noise/random_source.h"

namespace swell {
namespace {
thread_local std::uint32_t t_randomState = kRandomInitialState;
}

std::uint32_t drawRandom() {
    t_randomState = nextRandomState(t_randomState);
    return randomValue(t_randomState);
}

void resetRandomState() { t_randomState = kRandomInitialState; }

}  // namespace swell
