// The C library's use of the generator: the shared set-up, an animation state
// per generator, the explicit clock and the texture levels in memory.
//
// Nothing here is shared between generators: each has its own table, its own
// smoothed step (setUpSeededNoise with a null step), its clock readings passed
// in, its two memory images as the frame's sinks, and the random stream that
// builds its base frames, started at its seed. What the generator code keeps for the whole process (the instruction-set
// level, chosen once) is set atomically. So generators on different threads
// need no lock.
//
// Each call computes in the plug-in's floating-point environment and gives
// the caller's back, so the texels are the plug-in's bits whatever rounding
// or flush-to-zero mode the calling engine has set.
#include "capi/core_bridge.h"

#include <cstdint>
#include <new>

#include "noise/noise_setup.h"
#include "platform/fp_environment.h"
#include "textures/memory_image.h"
#include "textures/texel_format.h"

// The generator behind the C handle: its own table, its two images (every
// texel that of height 0, the bias alone, until the first update) and the
// generator built on the table.
struct swell_generator {
    swell::ParameterTable table;
    swell::MemoryImage images[swell::kTextureCount] = {swell::MemoryImage(swell::kTexelBias),
                                                        swell::MemoryImage(swell::kTexelBias)};
    swell::NoiseGenerator* generator = nullptr;
};

namespace swell::capi {

Instance* createInstance(std::int32_t size, std::int32_t octaves, float falloff, float speed, float multiplier,
                         std::uint32_t clockMs, std::uint32_t seed) {
    Instance* instance = new (std::nothrow) Instance;
    if (instance == nullptr) return nullptr;
    const FpEnvironmentGuard environment;
    const NoiseArgs args{octaves, falloff, speed, multiplier, size};
    instance->generator = setUpSeededNoise(instance->table, args, seed, nullptr, clockMs, nullptr);
    if (instance->generator == nullptr) {
        delete instance;
        return nullptr;
    }
    return instance;
}

void destroyInstance(Instance* instance) {
    if (instance == nullptr) return;
    delete instance->generator;
    delete instance;
}

ParameterTable& tableOf(Instance& instance) { return instance.table; }
const ParameterTable& tableOf(const Instance& instance) { return instance.table; }

void update(Instance& instance, std::uint32_t clockMs) {
    const FpEnvironmentGuard environment;
    TextureSink* const sinks[kTextureCount] = {&instance.images[0], &instance.images[1]};
    instance.generator->update(clockMs, sinks);
}

bool seek(Instance& instance, double time) {
    const FpEnvironmentGuard environment;
    TextureSink* const sinks[kTextureCount] = {&instance.images[0], &instance.images[1]};
    return instance.generator->seek(time, sinks);
}

double timeOf(const Instance& instance) { return instance.generator->elapsedTime; }

bool readLevel(const Instance& instance, int texture, int level, void* out, std::size_t pitch) {
    if (texture < 0 || texture >= kTextureCount || pitch > static_cast<std::size_t>(PTRDIFF_MAX)) return false;
    return instance.images[texture].copyLevel(level, out, static_cast<std::ptrdiff_t>(pitch));
}

float heightAt(Instance& instance, float x, float z) {
    const FpEnvironmentGuard environment;
    return instance.generator->heightAt(x, z);
}

}  // namespace swell::capi
