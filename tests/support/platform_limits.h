// What a test platform may lack, for the tests that need it: they skip with
// the reason instead of failing, and run wherever the platform has it.
#pragma once

namespace swell::test {

// WebAssembly modules built without pthreads cannot start a thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsStart = false;
#else
inline constexpr bool kThreadsStart = true;
#endif
inline constexpr const char* kNoThreads = "this build cannot start threads (WebAssembly without pthreads)";

// WebAssembly rounds every float operation to nearest: fesetround refuses
// the other modes.
#if defined(__wasm__)
inline constexpr bool kRoundingModesSet = false;
#else
inline constexpr bool kRoundingModesSet = true;
#endif
inline constexpr const char* kNoRoundingModes = "this platform rounds to nearest only (WebAssembly)";

}  // namespace swell::test
