// The exported entry points and the module state they share.
//
// The entry points only wire the script's calls to the parameter table, the
// generator and its textures. Calls outside the documented order are made
// harmless here: nothing runs before Noiseinit, a released texture is never
// handed out, and a second initialisation creates nothing new.
#include <cstring>
#include <new>

#include "../../include/swell.h"
#include "noise/noise_setup.h"
#include "platform/clock.h"
#include "plugin/module_state.h"

namespace swell {

void* g_engineVars = nullptr;
IDirect3DDevice9* g_device = nullptr;
ParameterTable* g_parameters = nullptr;
NoiseGenerator* g_generator = nullptr;
std::int32_t g_texturesReady = 1;
DrawBeginFn g_drawBegin = nullptr;

namespace {

using Resolver = void* (*)(const char*);

template <typename T, typename... Args>
T* allocate(Args&&... args) {
    if (!allocationAllowed()) return nullptr;
    return new (std::nothrow) T(static_cast<Args&&>(args)...);
}

// The engine's words are pointer-sized: 32 bits in the DLL.
template <typename T>
T readWord(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

void handOver(void* bitmap, int which) {
    if (bitmap == nullptr || g_generator == nullptr) return;
    // Null when the texture is released or could not be created, so that a
    // bitmap never keeps a pointer the plug-in no longer owns.
    IDirect3DTexture9* texture = g_generator->textures[which];
    std::memcpy(static_cast<unsigned char*>(bitmap) + SWELL_BITMAP_TEXTURE_OFFSET, &texture, sizeof texture);
}

}  // namespace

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
    const NoiseArgs args{octaves, falloff, speed, multiplier, size};
    if (g_generator != nullptr) {
        // Again: the tuning starts over from the arguments, the generator and
        // its textures stay.
        assignArguments(*g_parameters, args);
        return;
    }
    ParameterTable* table = allocate<ParameterTable>();
    if (table == nullptr) return;
    NoiseGenerator* generator = setUpNoise(*table, args, g_device, readClockMs(), &g_smoothedStep,
                                           [](auto&&... a) { return allocate<NoiseGenerator>(a...); });
    if (generator == nullptr) {
        delete table;
        return;
    }
    g_parameters = table;
    g_generator = generator;
}

void SWELL_CALL NoiseUpdate(void) {
    if (g_texturesReady == 1 && g_generator != nullptr) g_generator->update();
}

void SWELL_CALL BmapToNoise(void* bitmap) { handOver(bitmap, 0); }

void SWELL_CALL BmapToNoiseUnder(void* bitmap) { handOver(bitmap, 1); }

void SWELL_CALL reset_noise(void) {
    if (g_generator == nullptr) return;
    g_texturesReady = 0;
    g_generator->releaseTextures();
}

void SWELL_CALL recreate_noise(void) {
    if (g_generator == nullptr) return;
    // A generator made before any device was known takes the one fetched since.
    if (g_generator->device == nullptr) g_generator->device = g_device;
    g_generator->createTextures();
    g_texturesReady = 1;
}

}  // extern "C"
