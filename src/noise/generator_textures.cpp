// The generator's own two textures on its device: their creation and release.
#include "noise/noise_generator.h"
#include "textures/direct3d_texture.h"

namespace swell {

void NoiseGenerator::createTextures() {
    if (device == nullptr) return;
    for (IDirect3DTexture9*& slot : textures) {
        if (slot != nullptr) continue;  // a live texture is kept, never doubled
        slot = createNoiseTexture(device);  // null when the device refuses
    }
}

void NoiseGenerator::releaseTextures() {
    for (IDirect3DTexture9*& slot : textures) {
        IDirect3DTexture9* texture = slot;
        if (texture == nullptr) continue;
        // The slot is cleared before the call: a Release that comes back into
        // the plug-in (and releases again) finds nothing left to release twice.
        slot = nullptr;
        texture->Release();
    }
}

}  // namespace swell
