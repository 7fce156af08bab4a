// The C library's use of the generator: construction, an animation state per
// generator, the explicit clock and the texture levels.
//
// The generator reads three things that live outside it: the installed clock
// source, the smoothed time step g_smoothedStep and the calling thread's random
// source. Each call that reads them holds g_sharedState, installs this
// generator's values (its clock reading, its own smoothed step, the random
// source's initial state) and takes the results back, so that any number of
// generators live side by side, on any threads, each as the plug-in's one
// generator would be.
//
// The textures are images in memory behind the device interface the texture
// code writes through: they hold exactly what the plug-in's Direct3D textures
// hold after the same updates.
#include "capi/core_bridge.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "noise/noise_generator.h"
#include "noise/random_source.h"
#include "platform/clock.h"
#include "platform/d3d9_api.h"

namespace swell::capi {
namespace {

constexpr std::uint16_t kFlatTexel = 0x8000;

constexpr int levelOffset(int level) {
    int offset = 0;
    for (int m = 0; m < level; ++m) offset += (kTextureSide >> m) * (kTextureSide >> m);
    return offset;
}
constexpr int kChainTexels = levelOffset(kTextureLevels);

// A texture's full mip chain in memory, level after level, each row
// 2 * side bytes long.
class ImageTexture final : public IDirect3DTexture9 {
public:
    ImageTexture() { std::fill(std::begin(texels_), std::end(texels_), kFlatTexel); }

    ULONG Release() override { return 0; }  // the instance owns the memory
    DWORD GetLevelCount() override { return kTextureLevels; }
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* rect, const RECT* area, DWORD) override {
        if (level >= static_cast<UINT>(kTextureLevels) || rect == nullptr || area != nullptr)
            return D3DERR_INVALIDCALL;
        rect->Pitch = 2 * (kTextureSide >> level);
        rect->pBits = &texels_[levelOffset(static_cast<int>(level))];
        return D3D_OK;
    }
    HRESULT UnlockRect(UINT) override { return D3D_OK; }

    const std::uint16_t* level(int m) const { return &texels_[levelOffset(m)]; }

private:
    std::uint16_t texels_[kChainTexels];
};

// Hands out the instance's two images, one per creation; the generator
// creates each texture once.
class ImageDevice final : public IDirect3DDevice9 {
public:
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9** texture,
                          HANDLE*) override {
        if (created_ >= kTextureCount) return E_OUTOFMEMORY;
        *texture = &images[created_++];
        return D3D_OK;
    }

    ImageTexture images[kTextureCount];

private:
    int created_ = 0;
};

std::mutex g_sharedState;
std::uint32_t g_clockReading = 0;  // read only while g_sharedState is held

std::uint32_t clockReading() { return g_clockReading; }

// Installs one generator's clock reading and smoothed step for the length of
// a call, and takes the step back at its end.
class SharedStateScope {
public:
    SharedStateScope(std::uint32_t clockMs, double& smoothedStep) : lock_(g_sharedState), step_(smoothedStep) {
        g_clockReading = clockMs;
        previousSource_ = setClockSource(&clockReading);
        g_smoothedStep = step_;
    }
    ~SharedStateScope() {
        step_ = g_smoothedStep;
        setClockSource(previousSource_);
    }
    SharedStateScope(const SharedStateScope&) = delete;
    SharedStateScope& operator=(const SharedStateScope&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
    double& step_;
    ClockSource previousSource_;
};

}  // namespace

struct Instance {
    ParameterTable table;
    ImageDevice device;
    NoiseGenerator* generator = nullptr;
    double smoothedStep = 0.0;  // this generator's own; the plug-in's is g_smoothedStep
};

Instance* createInstance(std::int32_t size, std::int32_t octaves, float falloff, float speed, float multiplier,
                         std::uint32_t clockMs) {
    Instance* instance = new (std::nothrow) Instance;
    if (instance == nullptr) return nullptr;
    assignDefaults(instance->table, octaves, falloff, speed, multiplier);
    instance->table.select(PARAM_STRENGTH);
    {
        SharedStateScope scope(clockMs, instance->smoothedStep);
        // Every generator's base frames start from the random source's first
        // draw, as the plug-in's one generator does in a fresh process.
        resetRandomState();
        instance->generator =
            new (std::nothrow) NoiseGenerator(size, size, &instance->table, &instance->device);
    }
    if (instance->generator == nullptr) {
        delete instance;
        return nullptr;
    }
    return instance;
}

void destroyInstance(Instance* instance) {
    if (instance == nullptr) return;
    if (instance->generator != nullptr) instance->generator->releaseTextures();
    delete instance->generator;
    delete instance;
}

ParameterTable& tableOf(Instance& instance) { return instance.table; }

void update(Instance& instance, std::uint32_t clockMs) {
    SharedStateScope scope(clockMs, instance.smoothedStep);
    instance.generator->update();
}

const std::uint16_t* levelTexels(const Instance& instance, int texture, int level) {
    if (texture < 0 || texture >= kTextureCount || level < 0 || level >= kTextureLevels) return nullptr;
    return instance.device.images[texture].level(level);
}

float heightAt(Instance& instance, float x, float z) { return instance.generator->heightAt(x, z); }

}  // namespace swell::capi
