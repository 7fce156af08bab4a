#include "noise/water.h"

#include <new>

#include "noise/random_source.h"
#include "params/parameter_description.h"
#include "textures/direct3d_texture.h"
#include "textures/texel_format.h"

namespace swell {
namespace {

// One alignment for every block, so that the release needs no record of it.
constexpr std::size_t kHeapAlignment = 64;

void* heapAllocate(std::size_t size, std::size_t alignment) {
    if (alignment > kHeapAlignment) return nullptr;
    return ::operator new(size, std::align_val_t(kHeapAlignment), std::nothrow);
}

void heapRelease(void* memory) { ::operator delete(memory, std::align_val_t(kHeapAlignment)); }

// The table's part of the set-up, which a repeated initialisation runs alone.
void assignArguments(ParameterTable& table, const WaterArgs& args) {
    assignDefaults(table, args);
    table.select(PARAM_STRENGTH);
}

}  // namespace

const WaterAllocator kHeapAllocator = {heapAllocate, heapRelease};

// Every texel that of height 0 (the bias alone) until the first update.
Water::Images::Images() : image{MemoryImage(static_cast<std::uint16_t>(kTexelBias)),
                                MemoryImage(static_cast<std::uint16_t>(kTexelBias))} {}

bool Water::create(const WaterArgs& args, const WaterPlace& place) {
    destroy();
    allocator_ = place.allocator;
    // Neither constructor allocates or throws: the table names its entries,
    // the generator builds its frames and creates its textures.
    void* tableMemory = allocator_->allocate(sizeof(ParameterTable), alignof(ParameterTable));
    if (tableMemory == nullptr) return false;
    table_ = ::new (tableMemory) ParameterTable();
    assignArguments(*table_, args);
    if (!place.seed.has_value()) resetRandomState();
    smoothedStep_ = 0.0;

    if (place.frames == WaterFrames::memoryImages) {
        void* imageMemory = allocator_->allocate(sizeof(Images), alignof(Images));
        if (imageMemory == nullptr) {
            destroy();
            return false;
        }
        images_ = ::new (imageMemory) Images();
    }

    void* generatorMemory = allocator_->allocate(sizeof(NoiseGenerator), alignof(NoiseGenerator));
    if (generatorMemory == nullptr) {
        destroy();
        return false;
    }
    IDirect3DDevice9* device = place.frames == WaterFrames::deviceTextures ? place.device : nullptr;
    generator_ = ::new (generatorMemory)
        NoiseGenerator(args.size, args.size, table_, device, place.clockMs, smoothedStep_, place.seed);
    return true;
}

void Water::reinit(const WaterArgs& args) { assignArguments(*table_, args); }

// Hands the frame's sinks to `fill`: the two images, or the generator's
// textures.
template <typename Fill>
auto Water::intoFrames(Fill&& fill) {
    if (images_ != nullptr) {
        TextureSink* const sinks[kTextureCount] = {&images_->image[0], &images_->image[1]};
        return fill(sinks);
    }
    return fill(Direct3DSinkPair(generator_->textures).sinks);
}

void Water::update(std::uint32_t nowMs) {
    intoFrames([&](TextureSink* const (&sinks)[kTextureCount]) { generator_->update(nowMs, sinks); });
}

bool Water::seek(double time) {
    return intoFrames([&](TextureSink* const (&sinks)[kTextureCount]) { return generator_->seek(time, sinks); });
}

void Water::animate(std::uint32_t nowMs) { generator_->animateOctaves(nowMs); }

void Water::releaseTextures() { generator_->releaseTextures(); }

bool Water::createTextures(IDirect3DDevice9* device) {
    if (generator_->device != device) {
        generator_->releaseTextures();
        generator_->device = device;
    }
    generator_->createTextures();
    return generator_->textures[0] != nullptr && generator_->textures[1] != nullptr;
}

template <typename T>
void Water::unmake(T*& object) {
    if (object == nullptr) return;
    object->~T();
    allocator_->release(object);
    object = nullptr;
}

void Water::destroy() {
    if (generator_ != nullptr) generator_->releaseTextures();
    unmake(generator_);
    unmake(images_);
    unmake(table_);
}

}  // namespace swell
