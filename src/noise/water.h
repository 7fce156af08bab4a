// The water: the one owner of a parameter table, the generator built on it and
// where its frames go (the generator's textures on a device, or two memory
// images). The plug-in's Noiseinit, the C library, the tools, the benchmarks
// and the tests all make their water here, so the same arguments and the same
// clock readings give the same texels everywhere, and the set-up order (the
// table before the generator, the random source restarted, the step at 0)
// is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "noise/noise_generator.h"
#include "params/parameter_table.h"
#include "params/water_args.h"
#include "platform/d3d9_api.h"
#include "textures/memory_image.h"

namespace swell {

// Where the table, the generator and the images get their memory. `allocate`
// returns null to refuse; it never throws.
struct WaterAllocator {
    void* (*allocate)(std::size_t size, std::size_t alignment);
    void (*release)(void* memory);
};

// Aligned operator new (nothrow) and delete.
extern const WaterAllocator kHeapAllocator;

// Where update() writes a frame.
enum class WaterFrames {
    memoryImages,    // two memory images the water owns (one more block)
    deviceTextures,  // the generator's two textures on WaterPlace::device
};

// Everything about the water that is not an argument of the initialisation.
struct WaterPlace {
    std::uint32_t clockMs = 0;  // the reading the animation clock starts from
    WaterFrames frames = WaterFrames::memoryImages;
    IDirect3DDevice9* device = nullptr;  // for deviceTextures; null: none yet
    const WaterAllocator* allocator = &kHeapAllocator;
    // Unset: the base frames of a first generator, from the calling thread's
    // random source, restarted (the plug-in's). Set: from a random stream of
    // the water's own started at the seed, and the thread's source is left
    // alone; seed kRandomInitialState gives the plug-in's frames.
    std::optional<std::uint32_t> seed = std::nullopt;
};

class Water {
public:
    constexpr Water() noexcept = default;
    ~Water() { destroy(); }
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    // The set-up, in the initialisation's order: a fresh table takes the
    // arguments and the twenty defaults and selects entry 0; the calling
    // thread's random source restarts, so that the base frames are those of a
    // first generator (with place.seed they come from a stream of the water's
    // own instead); the generator is built on the table with its clock at
    // place.clockMs and the smoothed step at 0, creating its textures on
    // place.device when frames go there. Memory comes from place.allocator:
    // one block for the table, one for the generator and, for memory images,
    // one for the images. False, leaving the water empty, when a block is
    // refused. An earlier water is destroyed first.
    bool create(const WaterArgs& args, const WaterPlace& place = {});

    // What a repeated initialisation does: the table takes the arguments and
    // the defaults again and selects entry 0; the generator stays.
    void reinit(const WaterArgs& args);

    // One frame at clock reading `nowMs`: the animation, then both textures
    // (or images) filled. Allocates nothing.
    void update(std::uint32_t nowMs);

    // The water at animation time `time`, both textures (or images) filled
    // as an update reaching that time fills them; the clock reading and the
    // smoothed step stay (NoiseGenerator::seek). False, changing nothing, for
    // a time that is not finite.
    bool seek(double time);

    // The animation alone at `nowMs`, every packed map packed, no texture
    // touched (the plug-in's frame while its textures are on a replaced device).
    void animate(std::uint32_t nowMs);

    // Releases the textures and gives every block back; the water is empty.
    void destroy();

    // The device textures (WaterFrames::deviceTextures): texture `which` (0
    // or 1), null while it is released or could not be made; the device they
    // live on. What a program hands to its renderer or its engine bitmaps.
    IDirect3DTexture9* texture(int which) const { return generator_->textures[which]; }
    IDirect3DDevice9* device() const { return generator_->device; }
    // Releases both (before the device's Reset, or to stop filling them);
    // the water keeps its animation.
    void releaseTextures();
    // Creates both again on `device`. Textures still alive on another device
    // (one the caller has replaced) are released first, and no call goes to
    // that device again; on the same device live textures stay. True when
    // both exist afterwards.
    bool createTextures(IDirect3DDevice9* device);

    // The height query at world position (x, z) (NoiseGenerator::heightAt).
    float heightAt(float x, float z) const { return generator_->heightAt(x, z); }
    // Packed map `which` as the last update or seek left it, row by row.
    const std::int32_t (&packedMap(int which) const)[kMapSide][kMapSide] { return generator_->packedMaps[which]; }

    explicit operator bool() const { return generator_ != nullptr; }
    ParameterTable& table() { return *table_; }
    const ParameterTable& table() const { return *table_; }
    NoiseGenerator& generator() { return *generator_; }
    const NoiseGenerator& generator() const { return *generator_; }
    // Texture `which` (0 or 1) as the last update wrote it; memory images only.
    const MemoryImage& image(int which) const { return images_->image[which]; }
    bool hasImages() const { return images_ != nullptr; }

    // The smoothed time step this water's animation advances, 0 at creation.
    double& smoothedStep() { return smoothedStep_; }
    double smoothedStep() const { return smoothedStep_; }

    // The slots themselves, for the plug-in's module-state names.
    constexpr ParameterTable* const& tableSlot() const { return table_; }
    constexpr NoiseGenerator* const& generatorSlot() const { return generator_; }

private:
    struct Images {
        MemoryImage image[kTextureCount];
        Images();
    };

    template <typename T>
    void unmake(T*& object);
    template <typename Fill>
    auto intoFrames(Fill&& fill);

    const WaterAllocator* allocator_ = &kHeapAllocator;
    ParameterTable* table_ = nullptr;
    NoiseGenerator* generator_ = nullptr;
    Images* images_ = nullptr;
    double smoothedStep_ = 0.0;
};

}  // namespace swell
