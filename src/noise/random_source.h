// The random source of the base frames: a 32-bit linear congruential
// generator. The plug-in's generator draws from one state per thread, starting
// at 1 and never seeded; a generator with a seed draws from a stream of its own
// (RandomStream), which no other generator and no thread's state shares.
#pragma once

#include <cstdint>

namespace swell {

constexpr std::uint32_t kRandomInitialState = 1;

// One draw on the calling thread's state: a value from 0 to 32767.
std::uint32_t drawRandom();

// Puts the calling thread's state back to its initial value (tests only).
void resetRandomState();

// The calling thread's state, and setting it: a run of draws taken from a
// RandomStream started at randomState(), with the stream's state set back, is
// the run drawRandom() would give.
std::uint32_t randomState();
void setRandomState(std::uint32_t state);

// One step of the generator from an explicit state.
constexpr std::uint32_t nextRandomState(std::uint32_t state) { return state * 214013u + 2531011u; }
constexpr std::uint32_t randomValue(std::uint32_t state) { return (state >> 16) & 0x7FFFu; }

// The same generator on a state of its own: started at `state` (a seed), it
// gives the draws the thread's source gives from that state.
struct RandomStream {
    std::uint32_t state;
    std::uint32_t draw() {
        state = nextRandomState(state);
        return randomValue(state);
    }
};

}  // namespace swell
