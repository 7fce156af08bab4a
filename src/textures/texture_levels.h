// What the plain and the vector texture fills share: the texture's shape and
// the one rule for taking a level's lock.
#pragma once

#include "noise/noise_generator.h"
#include "platform/d3d9_api.h"

namespace swell {

constexpr UINT kTextureSide = 128;
constexpr DWORD kMaxLevels = 8;  // 128, 64, ..., 1

// Locks a level and checks that the lock can hold `side` texels per row; a
// lock that succeeded with unusable memory is undone.
inline bool lockLevel(IDirect3DTexture9* texture, UINT level, DWORD flags, int side, D3DLOCKED_RECT& rect) {
    rect.Pitch = 0;
    rect.pBits = nullptr;
    if (!succeeded(texture->LockRect(level, &rect, nullptr, flags))) return false;
    if (rect.pBits == nullptr || rect.Pitch < 2 * side) {
        texture->UnlockRect(level);
        return false;
    }
    return true;
}

}  // namespace swell
