// The generator and its textures on the memory device, with a steady clock.
//
// The generator is built as the plug-in's initialisation builds it: a fresh
// random state, the smoothed step back at 0, the defaults for the five
// arguments, then the --set values, entry 0 selected, and the generator
// constructed with width = height = size on the device. Construction reads the
// clock at 0 ms; update k (k = 1, 2, ...) reads floor(k * 1000 / fps) ms,
// taken modulo 2^32 like the real millisecond counter.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/schedule.h"
#include "noise/noise_generator.h"
#include "params/parameter_table.h"
#include "platform/clock.h"
#include "platform/memory_device.h"
#include "preview/images.h"
#include "preview/options.h"

namespace swell::preview {

// The clock reading of update k at `fps` updates per second.
using swell::updateTimeMs;

class Session {
public:
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs update number updates() + 1.
    void update();
    std::int64_t updates() const { return updates_; }

    NoiseGenerator& generator() { return *generator_; }
    ParameterTable& table() { return table_; }
    const ParameterTable& table() const { return table_; }
    MemoryDevice& device() { return device_; }

    // The texels of texture `which` (0 or 1) as the device holds them, one
    // image per level, largest first. Empty when the texture does not exist.
    std::vector<Grey16Image> textureLevels(int which) const;

private:
    float fps_;
    std::int64_t updates_ = 0;
    MemoryDevice device_;
    ParameterTable table_;
    std::unique_ptr<NoiseGenerator> generator_;
    ClockSource previousClock_;
};

}  // namespace swell::preview
