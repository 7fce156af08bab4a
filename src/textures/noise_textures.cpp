// Creating, filling and releasing the generator's two L16 textures.
//
// A texel is the low 16 bits of a height plus 0x8000. Level m >= 1 is the 2 x 2
// box reduction of level m - 1, floored, computed from the already floored
// heights of the level above. Every write lies between a successful lock and
// its unlock, inside the rows the lock reported.
#include <cstring>

#include "noise/noise_generator.h"
#include "platform/d3d9_api.h"
#include "textures/texel_format.h"
#include "textures/texture_levels.h"

namespace swell {
namespace {

constexpr int kScratchSide = kMapSide / 2;

std::uint16_t encodeTexel(std::int32_t height) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(height) + kTexelBias);
}

// Writes a side x side block of heights (rows `stride` apart) as texels. The
// copy goes byte-wise so that any pitch, even an odd one, is safe.
void writeLevel(const D3DLOCKED_RECT& rect, const std::int32_t* heights, int stride, int side) {
    auto* base = static_cast<unsigned char*>(rect.pBits);
    for (int r = 0; r < side; ++r) {
        unsigned char* row = base + static_cast<std::ptrdiff_t>(r) * rect.Pitch;
        const std::int32_t* source = heights + r * stride;
        for (int k = 0; k < side; ++k) {
            const std::uint16_t texel = encodeTexel(source[k]);
            std::memcpy(row + 2 * k, &texel, sizeof texel);
        }
    }
}

void fillLevel(IDirect3DTexture9* texture, UINT level, DWORD flags, const std::int32_t* heights, int stride,
               int side) {
    D3DLOCKED_RECT rect;
    if (!lockLevel(texture, level, flags, side, rect)) return;
    writeLevel(rect, heights, stride, side);
    texture->UnlockRect(level);
}

// floor((a + b + c + d) / 4) in two's complement.
std::int32_t boxReduce(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    const std::uint32_t sum = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b) +
                              static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(d);
    return static_cast<std::int32_t>(sum) >> 2;
}

void fillTexture(IDirect3DTexture9* texture, const std::int32_t* map) {
    fillLevel(texture, 0, D3DLOCK_DISCARD, map, kMapSide, kMapSide);

    DWORD levels = texture->GetLevelCount();
    if (levels > kMaxLevels) levels = kMaxLevels;
    if (levels < 2) return;

    // Level 1 from the map, then each level in place in the corner of the one
    // above. The reduction goes on when a lock is refused, so a lost level
    // never spoils the levels below it.
    std::int32_t scratch[kScratchSide * kScratchSide];
    for (int r = 0; r < kScratchSide; ++r) {
        const std::int32_t* upper = map + 2 * r * kMapSide;
        const std::int32_t* lower = upper + kMapSide;
        for (int k = 0; k < kScratchSide; ++k)
            scratch[r * kScratchSide + k] = boxReduce(upper[2 * k], upper[2 * k + 1], lower[2 * k], lower[2 * k + 1]);
    }
    fillLevel(texture, 1, 0, scratch, kScratchSide, kScratchSide);

    for (UINT m = 2; m < levels; ++m) {
        const int side = kMapSide >> m;
        for (int r = 0; r < side; ++r) {
            const std::int32_t* upper = scratch + 2 * r * kScratchSide;
            const std::int32_t* lower = upper + kScratchSide;
            for (int k = 0; k < side; ++k)
                scratch[r * kScratchSide + k] =
                    boxReduce(upper[2 * k], upper[2 * k + 1], lower[2 * k], lower[2 * k + 1]);
        }
        fillLevel(texture, m, 0, scratch, kScratchSide, side);
    }
}

}  // namespace

void NoiseGenerator::createTextures() {
    if (device == nullptr) return;
    for (IDirect3DTexture9*& slot : textures) {
        if (slot != nullptr) continue;  // a live texture is kept, never doubled
        IDirect3DTexture9* created = nullptr;
        const HRESULT result = device->CreateTexture(kTextureSide, kTextureSide, 0, D3DUSAGE_DYNAMIC, D3DFMT_L16,
                                                     D3DPOOL_DEFAULT, &created, nullptr);
        if (succeeded(result)) slot = created;
    }
}

void NoiseGenerator::uploadTexturesPlain() {
    for (int i = 0; i < kTextureCount; ++i)
        if (textures[i] != nullptr) fillTexture(textures[i], &packedMaps[i][0][0]);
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
