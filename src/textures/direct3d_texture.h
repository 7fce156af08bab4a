// The generator's textures on a Direct3D 9 device: their creation with the one
// description both share, and the sink the fill writes them through.
#pragma once

#include "platform/d3d9_api.h"
#include "textures/texture_sink.h"

namespace swell {

// A 128 x 128 D3DFMT_L16 texture with the full chain (levels 0), dynamic, in
// the default pool, without a shared handle; null when the device refuses.
IDirect3DTexture9* createNoiseTexture(IDirect3DDevice9* device);

// A texture as a sink: lock() is LockRect of the whole level, with
// D3DLOCK_DISCARD when asked to discard and flags 0 otherwise; unlock() is
// UnlockRect and levelCount() GetLevelCount. Adds no reference.
class Direct3DTextureSink final : public TextureSink {
public:
    explicit Direct3DTextureSink(IDirect3DTexture9* texture) : texture_(texture) {}
    bool lock(unsigned level, bool discard, LevelLock& lock) override;
    void unlock(unsigned level) override;
    unsigned levelCount() override;

private:
    IDirect3DTexture9* texture_;
};

// A pair of textures as sinks; a slot without a texture gets no sink.
struct Direct3DSinkPair {
    explicit Direct3DSinkPair(IDirect3DTexture9* const (&textures)[2])
        : faces{Direct3DTextureSink(textures[0]), Direct3DTextureSink(textures[1])},
          sinks{textures[0] != nullptr ? &faces[0] : nullptr, textures[1] != nullptr ? &faces[1] : nullptr} {}
    Direct3DSinkPair(const Direct3DSinkPair&) = delete;
    Direct3DSinkPair& operator=(const Direct3DSinkPair&) = delete;

    Direct3DTextureSink faces[2];
    TextureSink* sinks[2];
};

}  // namespace swell
