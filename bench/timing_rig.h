// What both timing programs share: the bytes a frame writes (the memset they
// are measured against), and a generator on a memory device set up for
// timing. The device records no calls and checks no writes, so it costs only
// its lock calls. The rig keeps its own clock, which every frame advances by
// 16 ms, and its own smoothed time step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "noise/water.h"
#include "support/memory_device.h"

namespace swell::bench {

// The bytes a frame writes: texels of both textures over the 8 levels, and
// the packed maps a frame rewrites and keeps (map 0 from 1 octave, map 1 from
// 5; maps 2 and 3 wait for a height query).
inline std::size_t bytesWritten(int octaves) {
    std::size_t texels = 0;
    for (int side = kMapSide; side >= 1; side /= 2) texels += static_cast<std::size_t>(side) * side;
    const std::size_t maps = octaves > kOctavesPerMap ? 2 : 1;
    return 2 * texels * sizeof(std::uint16_t) + maps * kMapCells * sizeof(std::int32_t);
}

struct TimingRig {
    static constexpr std::uint32_t kFrameMs = 16;

    explicit TimingRig(int octaves) {
        device.recordCalls = false;
        device.checkWrites = false;
        water.create({.size = kMapSide, .octaves = octaves, .falloff = 0.5f, .speed = 1.0f, .multiplier = 1.3f},
                     {.clockMs = clockMs, .frames = WaterFrames::deviceTextures, .device = device.device()});
    }
    TimingRig(const TimingRig&) = delete;
    TimingRig& operator=(const TimingRig&) = delete;

    // The clock reading of the next frame.
    std::uint32_t nextFrameMs() { return clockMs += kFrameMs; }

    std::uint32_t clockMs = 0;
    MemoryDevice device;  // before the water, whose textures live on it
    Water water;
};

}  // namespace swell::bench
