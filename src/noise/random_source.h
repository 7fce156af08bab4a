// The random source of the base frames: a 32-bit linear congruential
// generator with one state per thread, starting at 1 and never seeded.
#pragma once

#include <cstdint>

namespace swell {

constexpr std::uint32_t kRandomInitialState = 1;

// One draw on the calling thread's state: a value from 0 to 32767.
std::uint32_t drawRandom();

// Puts the calling thread's state back to its initial value (tests only).
void resetRandomState();

// The calling thread's state, and setting it (tests only).
std::uint32_t randomState();
void setRandomState(std::uint32_t state);

// One step of the generator from an explicit state.
constexpr std::uint32_t nextRandomState(std::uint32_t state) { return state * 214013u + 2531011u; }
constexpr std::uint32_t randomValue(std::uint32_t state) { return (state >> 16) & 0x7FFFu; }

}  // namespace swell
