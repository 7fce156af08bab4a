// A generator on a memory device set up for timing: the device records no
// calls and checks no writes, so it costs only its lock calls. The rig keeps
// its own clock, which every frame advances by 16 ms, and its own smoothed
// time step.
#pragma once

#include <cstdint>
#include <memory>

#include "noise/noise_setup.h"
#include "support/memory_device.h"

namespace swell::bench {

struct TimingRig {
    static constexpr std::uint32_t kFrameMs = 16;

    explicit TimingRig(int octaves) {
        device.recordCalls = false;
        device.checkWrites = false;
        generator.reset(setUpNoise(table, {octaves, 0.5f, 1.0f, 1.3f, kMapSide}, device.device(), clockMs, nullptr));
    }
    ~TimingRig() { generator->releaseTextures(); }
    TimingRig(const TimingRig&) = delete;
    TimingRig& operator=(const TimingRig&) = delete;

    // The clock reading of the next frame.
    std::uint32_t nextFrameMs() { return clockMs += kFrameMs; }

    std::uint32_t clockMs = 0;
    MemoryDevice device;
    ParameterTable table;
    std::unique_ptr<NoiseGenerator> generator;
};

}  // namespace swell::bench
