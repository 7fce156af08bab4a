// A generator on a memory device set up for timing: the device records no
// calls and checks no writes, so it costs only its lock calls.
#pragma once

#include <memory>

#include "noise/noise_generator.h"
#include "params/parameter_table.h"
#include "platform/clock.h"
#include "platform/memory_device.h"

namespace swell::bench {

struct TimingRig {
    // `clock`, when given, is installed before the generator starts its clock.
    explicit TimingRig(int octaves, ClockSource clock = nullptr) {
        device.recordCalls = false;
        device.checkWrites = false;
        assignDefaults(table, octaves, 0.5f, 1.0f, 1.3f);
        table.select(PARAM_STRENGTH);
        if (clock != nullptr) setClockSource(clock);
        generator = std::make_unique<NoiseGenerator>(kMapSide, kMapSide, &table, device.device());
    }
    MemoryDevice device;
    ParameterTable table;
    std::unique_ptr<NoiseGenerator> generator;
};

}  // namespace swell::bench
