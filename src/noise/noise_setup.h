// The one set-up of a table and a generator: every program that makes water
// (the plug-in's Noiseinit, the tools, the benchmarks, the tests) builds it
// here, so the same arguments and the same clock readings give the same
// texels everywhere.
#pragma once

#include <cstdint>
#include <new>
#include <optional>

#include "noise/noise_generator.h"
#include "noise/random_source.h"
#include "params/parameter_table.h"

namespace swell {

// The initialisation's arguments that shape the water (its second argument is
// never read, so it has no place here).
struct NoiseArgs {
    std::int32_t octaves = 8;
    float falloff = 0.5f;
    float speed = 1.0f;
    float multiplier = 1.0f;
    std::int32_t size = 128;  // the side of the vertex grid
};

// The table's part of the set-up, which a repeated Noiseinit runs alone: the
// four arguments and the twenty defaults, then entry 0 selected.
void assignArguments(ParameterTable& table, const NoiseArgs& args);

// Makes the generator as `new (std::nothrow)` would; the plug-in passes its
// own allocation instead.
struct NewGenerator {
    template <typename... Args>
    NoiseGenerator* operator()(Args&&... args) const {
        return new (std::nothrow) NoiseGenerator(static_cast<Args&&>(args)...);
    }
};

namespace detail {
// Both set-ups: `seed` unset restarts the thread's random source and draws
// from it, set gives the generator a stream of its own.
template <typename Make>
NoiseGenerator* setUp(ParameterTable& table, const NoiseArgs& args, IDirect3DDevice9* device, std::uint32_t clockMs,
                      double* smoothedStep, std::optional<std::uint32_t> seed, Make&& make) {
    table = ParameterTable();
    assignArguments(table, args);
    if (!seed.has_value()) resetRandomState();
    if (smoothedStep != nullptr) *smoothedStep = 0.0;
    return make(args.size, args.size, &table, device, clockMs, smoothedStep, seed);
}
}  // namespace detail

// The set-up, in the initialisation's order:
//  1. `table` starts over as a fresh table (names and kinds, values zero);
//  2. it takes the arguments and the defaults, and
//  3. entry 0 is selected;
//  4. the generator is made by `make` with width = height = args.size, the
//     table and `device` (null: no textures), its clock started at `clockMs`,
//     the calling thread's random source restarted first, so that its base
//     frames are those of a first generator.
// `smoothedStep` is the animation state the generator advances: the plug-in
// passes the library's g_smoothedStep; null gives the generator a state of
// its own. Either starts at 0. Returns the generator, or null when `make`
// could not make one (the table is then set up all the same).
template <typename Make = NewGenerator>
NoiseGenerator* setUpNoise(ParameterTable& table, const NoiseArgs& args, IDirect3DDevice9* device,
                           std::uint32_t clockMs, double* smoothedStep, Make&& make = {}) {
    return detail::setUp(table, args, device, clockMs, smoothedStep, std::nullopt, static_cast<Make&&>(make));
}

// The same set-up with the base frames drawn from a random stream of the
// generator's own started at `seed`: no thread's random state is read or
// changed, so seeded generators disturb neither each other nor the plug-in's.
// Seed kRandomInitialState gives the frames setUpNoise gives.
template <typename Make = NewGenerator>
NoiseGenerator* setUpSeededNoise(ParameterTable& table, const NoiseArgs& args, std::uint32_t seed,
                                 IDirect3DDevice9* device, std::uint32_t clockMs, double* smoothedStep,
                                 Make&& make = {}) {
    return detail::setUp(table, args, device, clockMs, smoothedStep, seed, static_cast<Make&&>(make));
}

}  // namespace swell
