#include "noise/random_source.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace swell {
namespace {

#ifdef _WIN32
// One state per thread in a slot of the system's thread-local storage, held as
// state XOR the initial state so that a thread's empty slot (0) reads as the
// initial state. The compiler's own thread_local would make each thread's
// copy from the C heap on first use and end the process if the heap refused.
struct StateSlot {
    DWORD index = TlsAlloc();
    ~StateSlot() {
        if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
    }
};
StateSlot g_slot;
// Without a usable slot one state serves every thread.
bool g_shared = g_slot.index == TLS_OUT_OF_INDEXES;
std::uint32_t g_sharedState = 0;

std::uint32_t loadState() {
    const auto stored = g_shared ? g_sharedState
                                 : static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(TlsGetValue(g_slot.index)));
    return stored ^ kRandomInitialState;
}

void storeState(std::uint32_t state) {
    const std::uint32_t stored = state ^ kRandomInitialState;
    if (!g_shared && TlsSetValue(g_slot.index, reinterpret_cast<void*>(std::uintptr_t{stored}))) return;
    g_shared = true;
    g_sharedState = stored;
}
#else
thread_local std::uint32_t t_randomState = kRandomInitialState;

std::uint32_t loadState() { return t_randomState; }
void storeState(std::uint32_t state) { t_randomState = state; }
#endif

}  // namespace

std::uint32_t drawRandom() {
    const std::uint32_t state = nextRandomState(loadState());
    storeState(state);
    return randomValue(state);
}

void resetRandomState() { storeState(kRandomInitialState); }

std::uint32_t randomState() { return loadState(); }

void setRandomState(std::uint32_t state) { storeState(state); }

}  // namespace swell
