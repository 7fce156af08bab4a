// A texture in plain memory: the 128 x 128 chain of eight 16-bit levels, each
// stored row by row without padding. The fill writes it like a device
// texture; programs without a device (the preview, the tests, the C library)
// read the texels from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textures/texture_sink.h"

namespace swell {

class MemoryImage final : public TextureSink {
public:
    // Texels of levels 0 to 7: 128^2 + 64^2 + ... + 1^2.
    static constexpr int kTexelCount = chainCells(0, kMaxLevels);

    // Every texel starts at `fill`.
    explicit MemoryImage(std::uint16_t fill = 0);

    // Never refuses a level below 8; the pitch is twice the level's side.
    bool lock(unsigned level, bool discard, LevelLock& lock) override;
    void unlock(unsigned level) override;
    unsigned levelCount() override { return kMaxLevels; }

    // The side of level m (128 >> m).
    static int side(int level) { return kTextureSide >> level; }
    // Level m's side x side texels, row by row.
    const std::uint16_t* level(int level) const { return texels_ + chainCells(0, level); }
    std::uint16_t texel(int level, int row, int column) const { return this->level(level)[row * side(level) + column]; }

    // Copies level `level` into `out`, its rows `pitch` bytes apart (at least
    // twice the side); false, copying nothing, for a level outside 0..7 or a
    // shorter pitch.
    bool copyLevel(int level, void* out, std::ptrdiff_t pitch) const;

private:
    std::uint16_t texels_[kTexelCount];
};

}  // namespace swell
