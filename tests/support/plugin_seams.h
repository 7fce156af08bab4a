// What the tests of the plug-in need beyond its entry points: returning the
// module to its state at load, and refusing allocations. Linked into test
// programs in place of the DLL's allocation rule (plugin/allocation.cpp).
#pragma once

namespace swell::test {

// Returns the module to its state at load: releases live textures, frees the
// table and the generator, clears every g_ value and the smoothed time step,
// and restarts the calling thread's random source.
void resetModuleState();

// Makes the allocation after `successes` more successful ones fail (-1: never).
void failAllocationAfter(int successes);

}  // namespace swell::test
