// What a C++ program of swell/core.hpp must not get past the compiler, one
// case per macro: a string given as an entry's value (a literal would
// otherwise bind to bool and set "Pause animation" to true), and a status
// that can fail left unlooked-at. Without a macro the same calls, written
// right, compile: the failures are the misuse's and nothing else's.
#include "swell/core.hpp"

int main() {
    swell::Generator water = swell::Generator::create(128, 8, 0.5f, 1.0f, 1.0f, 0);
#if defined(SWELL_MISUSE_STRING_VALUE)
    return water.set("Pause animation", "false") == SWELL_OK ? 0 : 1;
#elif defined(SWELL_MISUSE_IGNORED_STATUS)
    water.set("Octaves", 12);
    return 0;
#else
    return water.set("Pause animation", false) == SWELL_OK && water.set("Octaves", 12) == SWELL_OK ? 0 : 1;
#endif
}
