/*
 * Creates the noise texture on a Direct3D 9 device and passes a sink's locks, unlocks and level
 * queries straight on to the texture it wraps.
 */
#include "textures/direct3d_texture.h"

namespace swell {

IDirect3DTexture9* createNoiseTexture(IDirect3DDevice9* device) {
    IDirect3DTexture9* created = nullptr;
    const HRESULT result = device->CreateTexture(kTextureSide, kTextureSide, 0, D3DUSAGE_DYNAMIC, D3DFMT_L16,
                                                 D3DPOOL_DEFAULT, &created, nullptr);
    return succeeded(result) ? created : nullptr;
}

bool Direct3DTextureSink::lock(unsigned level, bool discard, LevelLock& lock) {
    D3DLOCKED_RECT rect;
    rect.Pitch = 0;
    rect.pBits = nullptr;
    // A refused lock leaves the caller's record untouched, and since nothing is locked, no unlock
    // may follow.
    if (!succeeded(texture_->LockRect(level, &rect, nullptr, discard ? D3DLOCK_DISCARD : 0))) return false;
    lock.bits = static_cast<unsigned char*>(rect.pBits);
    lock.pitch = rect.Pitch;
    return true;
}

void Direct3DTextureSink::unlock(unsigned level) { texture_->UnlockRect(level); }

unsigned Direct3DTextureSink::levelCount() { return texture_->GetLevelCount(); }

}  // namespace swell
