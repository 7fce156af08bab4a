/*
 * Describes a level, locks it, copies its rows into a fresh image and unlocks; the caller's image
 * is replaced only at the end, once nothing can fail any more.
 */
#include "common/texture_readback.h"

#include <cstring>

namespace swell {

bool readTextureLevel(IDirect3DTexture9* texture, unsigned level, Grey16Image& out) {
    if (texture == nullptr) return false;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT rect{};
    if (FAILED(texture->GetLevelDesc(level, &desc)) || FAILED(texture->LockRect(level, &rect, nullptr, D3DLOCK_READONLY)))
        return false;
    if (rect.pBits == nullptr) {
        texture->UnlockRect(level);
        return false;
    }
    Grey16Image image(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
    // Rows start rect.Pitch bytes apart, which may be more than width * 2, so each is copied on
    // its own.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)],
                    static_cast<const unsigned char*>(rect.pBits) + static_cast<std::ptrdiff_t>(y) * rect.Pitch,
                    static_cast<std::size_t>(image.width) * 2);
    texture->UnlockRect(level);
    out = std::move(image);
    return true;
}

}  // namespace swell
