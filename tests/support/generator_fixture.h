// A generator built as the plug-in builds it: on a fresh random state, with
// the default table for the given initialisation arguments, and the smoothed
// time step back at its load value.
#pragma once

#include <memory>

#include "noise/noise_generator.h"
#include "noise/random_source.h"
#include "params/parameter_table.h"

namespace swell::test {

struct GeneratorSetup {
    std::int32_t octaves = 8;
    float falloff = 0.5f;
    float speed = 1.0f;
    float multiplier = 1.0f;
    std::int32_t size = 128;
};

struct FreshGenerator {
    explicit FreshGenerator(const GeneratorSetup& setup = {}, IDirect3DDevice9* device = nullptr) {
        resetRandomState();
        g_smoothedStep = 0.0;
        assignDefaults(table, setup.octaves, setup.falloff, setup.speed, setup.multiplier);
        table.select(PARAM_STRENGTH);
        generator = std::make_unique<NoiseGenerator>(setup.size, setup.size, &table, device);
    }
    ~FreshGenerator() {
        if (generator) generator->releaseTextures();
    }

    NoiseGenerator* operator->() { return generator.get(); }
    NoiseGenerator& operator*() { return *generator; }

    ParameterTable table;
    std::unique_ptr<NoiseGenerator> generator;
};

}  // namespace swell::test
