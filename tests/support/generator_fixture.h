// A generator set up as the plug-in sets its generator up (noise/noise_setup.h):
// a fresh random source, the table for the given initialisation arguments,
// and the library's smoothed time step back at its load value. The clock
// starts at the reading of the installed clock source.
#pragma once

#include <memory>

#include "noise/noise_setup.h"
#include "platform/clock.h"

namespace swell::test {

using GeneratorSetup = NoiseArgs;

struct FreshGenerator {
    explicit FreshGenerator(const GeneratorSetup& setup = {}, IDirect3DDevice9* device = nullptr)
        : generator(setUpNoise(table, setup, device, readClockMs(), &g_smoothedStep)) {}
    FreshGenerator(const FreshGenerator&) = delete;
    FreshGenerator& operator=(const FreshGenerator&) = delete;
    ~FreshGenerator() {
        if (generator) generator->releaseTextures();
    }

    NoiseGenerator* operator->() { return generator.get(); }
    NoiseGenerator& operator*() { return *generator; }

    ParameterTable table;  // before the generator, which the set-up makes on it
    std::unique_ptr<NoiseGenerator> generator;
};

}  // namespace swell::test
