// Noiseinit called with the water's arguments: its six positional slots from
// one WaterArgs and the second argument, which nothing reads. The tests call
// the plug-in's entry point (or the DLL's, through its pointer) this way only.
#pragma once

#include <cstdint>

#include "params/water_args.h"

namespace swell::test {

template <class Init>
void callNoiseinit(Init&& init, const WaterArgs& args, std::int32_t ignored = 0) {
    init(args.size, ignored, args.octaves, args.falloff, args.speed, args.multiplier);
}

}  // namespace swell::test
