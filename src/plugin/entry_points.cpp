// The exported entry points and the module state they share.
//
// The entry points only wire the script's calls to the parameter table, the
// generator and its textures. Calls outside the documented order are made
// harmless here: nothing runs before Noiseinit, a released texture is never
// handed out, and a second initialisation creates nothing new.
#include <cstdlib>
#include <cstring>
#include <new>

#include "../../include/swell.h"
#include "noise/water.h"
#include "platform/clock.h"
#include "platform/fp_environment.h"
#include "plugin/module_state.h"

namespace swell {

void* g_engineVars = nullptr;
IDirect3DDevice9* g_device = nullptr;
namespace {
// The water lives until the process ends and is never destroyed by it: at the
// process's end its textures belong to a device that may be gone, and the
// unload path (releaseForUnload) is the only teardown.
union ModuleWater {
    Water water;
    constexpr ModuleWater() : water() {}
    ~ModuleWater() {}
};
constinit ModuleWater g_moduleWater;
}  // namespace

Water& g_water = g_moduleWater.water;
ParameterTable* const& g_parameters = g_water.tableSlot();
NoiseGenerator* const& g_generator = g_water.generatorSlot();
double& g_smoothedStep = g_water.smoothedStep();
std::int32_t g_texturesReady = 1;
DrawBeginFn g_drawBegin = nullptr;

namespace {

using Resolver = void* (*)(const char*);

// Memory for the table and the generator comes straight from the C heap and
// a refusal is a null pointer: nothing here goes through operator new, whose
// nothrow form still throws and catches inside the C++ runtime, and so needs
// the heap again (for the exception) just when the heap has said no.
void* allocateAligned(std::size_t size, std::size_t alignment) {
    if (!allocationAllowed()) return nullptr;
#ifdef _WIN32
    return _aligned_malloc(size, alignment);
#else
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

void freeAligned(void* memory) {
#ifdef _WIN32
    _aligned_free(memory);
#else
    std::free(memory);
#endif
}

constexpr WaterAllocator kPluginAllocator = {allocateAligned, freeAligned};

// The engine's words are pointer-sized: 32 bits in the DLL.
template <typename T>
T readWord(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

// The generator's textures live on its device. Once NoiseDeviceinit has
// fetched another device (or none), the script has replaced it: from then on
// nothing of the old device is filled or handed out, and recreate_noise moves
// the generator to the device fetched last.
bool onFetchedDevice() { return g_water.device() == g_device; }

void handOver(void* bitmap, int which) {
    if (bitmap == nullptr || g_generator == nullptr) return;
    // Null when the texture is released, could not be created or belongs to
    // a replaced device, so that a bitmap never keeps a pointer the plug-in
    // no longer owns or the engine can no longer draw with.
    IDirect3DTexture9* texture = onFetchedDevice() ? g_water.texture(which) : nullptr;
    std::memcpy(static_cast<unsigned char*>(bitmap) + SWELL_BITMAP_TEXTURE_OFFSET, &texture, sizeof texture);
}

}  // namespace

void releaseForUnload() {
    g_water.destroy();
    g_texturesReady = 0;
}

}  // namespace swell

using namespace swell;

extern "C" {

std::int32_t SWELL_CALL A6_DLLAPI(void* engineVars) {
    g_engineVars = engineVars;
    g_drawBegin = nullptr;
    if (engineVars != nullptr) {
        const auto resolve = readWord<Resolver>(engineVars, SWELL_RESOLVER_OFFSET);
        // Of the engine's functions the plug-in calls draw_begin alone, so no
        // other name is bound.
        if (resolve != nullptr) g_drawBegin = reinterpret_cast<DrawBeginFn>(resolve("draw_begin"));
    }
    return SWELL_BINDING_RESULT;
}

void SWELL_CALL NoiseDeviceinit(void) {
    if (g_drawBegin != nullptr) g_device = static_cast<IDirect3DDevice9*>(g_drawBegin());
}

void SWELL_CALL Noiseinit(std::int32_t size, std::int32_t, std::int32_t octaves, float falloff, float speed,
                          float multiplier) {
    const FpEnvironmentGuard environment;
    const WaterArgs args{.size = size, .octaves = octaves, .falloff = falloff, .speed = speed, .multiplier = multiplier};
    if (g_water) {
        // Again: the tuning starts over from the arguments, the generator and
        // its textures stay.
        g_water.reinit(args);
        return;
    }
    // Exactly two blocks from the C heap, the table's and the generator's;
    // when either is refused, nothing is kept.
    g_water.create(args, {.clockMs = readClockMs(),
                          .frames = WaterFrames::deviceTextures,
                          .device = g_device,
                          .allocator = &kPluginAllocator});
}

void SWELL_CALL NoiseUpdate(void) {
    if (g_texturesReady != 1 || g_generator == nullptr) return;
    const FpEnvironmentGuard environment;
    // After a device change the water keeps moving, but the old device's
    // textures are not touched until recreate_noise replaces them.
    const std::uint32_t nowMs = readClockMs();
    if (onFetchedDevice())
        g_water.update(nowMs);
    else
        g_water.animate(nowMs);
}

void SWELL_CALL BmapToNoise(void* bitmap) { handOver(bitmap, 0); }

void SWELL_CALL BmapToNoiseUnder(void* bitmap) { handOver(bitmap, 1); }

void SWELL_CALL reset_noise(void) {
    if (g_generator == nullptr) return;
    g_texturesReady = 0;
    g_water.releaseTextures();
}

void SWELL_CALL recreate_noise(void) {
    if (g_generator == nullptr) return;
    // The textures go on the device fetched last. Live textures of a device
    // the script has since replaced are released first, so nothing leaks and
    // nothing of the old device is handed over; no call goes to that device.
    g_water.createTextures(g_device);
    g_texturesReady = 1;
}

}  // extern "C"
