// What the DLL should produce: the same library, linked into the host, driven
// with the same clock readings, writing into memory images of its own. It is built as
// Noiseinit builds its generator, from a fresh random source and a zero
// smoothed step (the host's copies of that state, not the DLL's).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/engine_host.h"
#include "noise/water.h"
#include "support/memory_device.h"
#include "support/noiseinit_args.h"

namespace swell::host {

// Noiseinit's arguments.
using InitArgs = WaterArgs;

// One level of a texture, row by row, texels only (no pitch padding).
struct LevelTexels {
    int side = 0;
    std::vector<std::uint16_t> texels;
    std::uint16_t at(int row, int column) const { return texels[static_cast<std::size_t>(row * side + column)]; }
};
using TexelChain = std::vector<LevelTexels>;

// Every level of a memory-device texture.
TexelChain chainOf(const MemoryDevice& device, int id);

// Compares two chains level by level, texel by texel; prints the first few
// differences under `label` and returns whether they are equal.
bool sameChain(Checks& checks, const std::string& label, const TexelChain& actual, const TexelChain& expected);

class Reference {
public:
    // Set up as Noiseinit sets up, with the clock at ScriptedClock::now and
    // an animation state of its own; each update reads ScriptedClock::now.
    explicit Reference(const InitArgs& args);
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // What a second Noiseinit does: the arguments and the defaults again,
    // entry 0 selected; the generator stays.
    void reinit(const InitArgs& args);
    void update();
    TexelChain chain(int texture) const;
    const NoiseGenerator& generator() const { return water_.generator(); }

private:
    Water water_;
};

}  // namespace swell::host
