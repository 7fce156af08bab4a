// A water set up as the plug-in sets its water up (noise/water.h): a fresh
// random source, the table for the given initialisation arguments and a
// smoothed time step of its own at 0, with the generator's textures on
// `device` (none without one). The clock starts at the reading of the
// installed clock source, and every update and animation here reads it.
#pragma once

#include <new>

#include "noise/water.h"
#include "platform/clock.h"
#include "textures/direct3d_texture.h"

namespace swell::test {

using GeneratorSetup = WaterArgs;

struct FreshGenerator {
    explicit FreshGenerator(const GeneratorSetup& setup = {}, IDirect3DDevice9* device = nullptr)
        : table((make(water, setup, device), water.table())), step(water.smoothedStep()) {}
    FreshGenerator(const FreshGenerator&) = delete;
    FreshGenerator& operator=(const FreshGenerator&) = delete;

    NoiseGenerator* operator->() { return &water.generator(); }
    NoiseGenerator& operator*() { return water.generator(); }

    // One frame into the generator's textures, the animation alone, and the
    // fill alone, at the installed clock's reading.
    void update() { water.update(readClockMs()); }
    void animate() { water.animate(readClockMs()); }
    void upload() { water.generator().uploadTextures(Direct3DSinkPair(water.generator().textures).sinks); }

    Water water;
    ParameterTable& table;
    double& step;  // the water's smoothed time step

private:
    static void make(Water& water, const GeneratorSetup& setup, IDirect3DDevice9* device) {
        if (!water.create(setup, {.clockMs = readClockMs(), .frames = WaterFrames::deviceTextures, .device = device}))
            throw std::bad_alloc();
    }
};

}  // namespace swell::test
