// Times a Direct3D 9 device's texture locks from outside the code that takes
// them: the split of a NoiseUpdate into the time spent inside the device's
// LockRect/UnlockRect and the plug-in's own work.
//
// The texture class's shared method table gets timing wrappers in its
// LockRect and UnlockRect slots, which call the device's own methods with the
// same arguments and return their results: what the caller does and gets is
// unchanged. Every texture of that class is timed from then on, on every
// thread; a caller reads the totals before and after the span it measures.
#pragma once

#include <d3d9.h>

namespace swell::render {

// Routes LockRect and UnlockRect of `texture`'s class through the timers.
// Once per class is enough; later calls do nothing. False, with nothing
// changed, when the method table cannot be written.
bool timeTextureLocks(IDirect3DTexture9* texture);

// The totals since the process started.
struct LockTotals {
    long long ticks = 0;  // QueryPerformanceCounter ticks inside LockRect and UnlockRect
    long long calls = 0;  // LockRect and UnlockRect calls
};
LockTotals textureLockTotals();

// The ticks of QueryPerformanceCounter as microseconds.
double ticksToMicroseconds(long long ticks);

}  // namespace swell::render
