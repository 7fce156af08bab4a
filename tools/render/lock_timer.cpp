/*
 * Measures time spent in texture locks by replacing two entries of a texture class's method table.
 * timeTextureLocks saves the device's methods and installs wrappers, which call the saved methods
 * and add the elapsed ticks to process-wide atomic totals. Callers read those through
 * textureLockTotals and convert differences with ticksToMicroseconds.
 */
#include "lock_timer.h"

#include <windows.h>

#include <atomic>

namespace swell::render {
namespace {

// Slots in IDirect3DTexture9's method table: IUnknown (3), IDirect3DResource9
// (8), IDirect3DBaseTexture9 (6), then GetLevelDesc, GetSurfaceLevel,
// LockRect, UnlockRect, AddDirtyRect.
constexpr int kLockRectSlot = 19;
// Must directly follow the LockRect slot: timeTextureLocks unprotects the two as one range.
constexpr int kUnlockRectSlot = 20;

using LockRectFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3DTexture9*, UINT, D3DLOCKED_RECT*, const RECT*, DWORD);
using UnlockRectFn = HRESULT(STDMETHODCALLTYPE*)(IDirect3DTexture9*, UINT);

LockRectFn g_lockRect = nullptr;
UnlockRectFn g_unlockRect = nullptr;
std::atomic<long long> g_ticks{0};
std::atomic<long long> g_calls{0};

long long now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

void account(long long start) {
    // Two separate atomic steps, so a reader on another thread may see the ticks of a call before
    // its count.
    g_ticks += now() - start;
    ++g_calls;
}

HRESULT STDMETHODCALLTYPE timedLockRect(IDirect3DTexture9* self, UINT level, D3DLOCKED_RECT* rect, const RECT* area,
                                        DWORD flags) {
    const long long start = now();
    const HRESULT result = g_lockRect(self, level, rect, area, flags);
    account(start);
    return result;
}

HRESULT STDMETHODCALLTYPE timedUnlockRect(IDirect3DTexture9* self, UINT level) {
    const long long start = now();
    const HRESULT result = g_unlockRect(self, level);
    account(start);
    return result;
}

}  // namespace

bool timeTextureLocks(IDirect3DTexture9* texture) {
    if (texture == nullptr) return false;
    void** table = *reinterpret_cast<void***>(texture);
    if (table[kLockRectSlot] == reinterpret_cast<void*>(&timedLockRect)) return true;
    // There is one pair of saved methods, so just one method table can be routed.
    if (g_lockRect != nullptr) return false;  // a second texture class: not timed
    DWORD previous = 0;
    if (!VirtualProtect(&table[kLockRectSlot], 2 * sizeof(void*), PAGE_READWRITE, &previous)) return false;
    // Saved before the slots change, because a wrapper may be called as soon as its slot is
    // written.
    g_lockRect = reinterpret_cast<LockRectFn>(table[kLockRectSlot]);
    g_unlockRect = reinterpret_cast<UnlockRectFn>(table[kUnlockRectSlot]);
    table[kLockRectSlot] = reinterpret_cast<void*>(&timedLockRect);
    table[kUnlockRectSlot] = reinterpret_cast<void*>(&timedUnlockRect);
    VirtualProtect(&table[kLockRectSlot], 2 * sizeof(void*), previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
    return true;
}

LockTotals textureLockTotals() { return {g_ticks.load(), g_calls.load()}; }

double ticksToMicroseconds(long long ticks) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    // At 10,000,000 ticks per second, 25 ticks are 2.5 microseconds.
    return static_cast<double>(ticks) * 1e6 / frequency;
}

}  // namespace swell::render
