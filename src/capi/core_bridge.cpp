// The C library's use of the generator: the shared set-up, an animation state
// per generator, the explicit clock and the texture levels in memory.
//
// Nothing here is shared between generators: each has its own table, its own
// smoothed step, its clock readings passed in, its two memory images as the
// frame's sinks (one Water), and the random stream that builds its base
// frames, started at its seed. What the generator code keeps for the whole
// process (the instruction-set level, chosen once) is set atomically. So
// generators on different threads need no lock.
//
// Each call computes in the plug-in's floating-point environment and gives
// the caller's back, so the texels are the plug-in's bits whatever rounding
// or flush-to-zero mode the calling engine has set.
#include "capi/core_bridge.h"

#include <cstdint>
#include <new>

#include "noise/water.h"
#include "platform/fp_environment.h"

// The water behind the C handle: its table, generator and two memory images.
struct swell_generator {
    swell::Water water;
};

namespace swell::capi {

Instance* createInstance(const WaterArgs& args, std::uint32_t clockMs, std::uint32_t seed) {
    Instance* instance = new (std::nothrow) Instance;
    if (instance == nullptr) return nullptr;
    const FpEnvironmentGuard environment;
    if (!instance->water.create(args, {.clockMs = clockMs, .seed = seed})) {
        delete instance;
        return nullptr;
    }
    return instance;
}

void destroyInstance(Instance* instance) { delete instance; }

ParameterTable& tableOf(Instance& instance) { return instance.water.table(); }
const ParameterTable& tableOf(const Instance& instance) { return instance.water.table(); }

void update(Instance& instance, std::uint32_t clockMs) {
    const FpEnvironmentGuard environment;
    instance.water.update(clockMs);
}

bool seek(Instance& instance, double time) {
    const FpEnvironmentGuard environment;
    return instance.water.seek(time);
}

double timeOf(const Instance& instance) { return instance.water.generator().elapsedTime; }

bool readLevel(const Instance& instance, int texture, int level, void* out, std::size_t pitch) {
    if (texture < 0 || texture >= kTextureCount || pitch > static_cast<std::size_t>(PTRDIFF_MAX)) return false;
    return instance.water.image(texture).copyLevel(level, out, static_cast<std::ptrdiff_t>(pitch));
}

float heightAt(Instance& instance, float x, float z) {
    const FpEnvironmentGuard environment;
    return instance.water.generator().heightAt(x, z);
}

}  // namespace swell::capi
