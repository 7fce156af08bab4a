/*
 * Keeps the whole chain in one array: lock hands out a level's own storage, so writes land at once
 * and copyLevel can read them.
 */
#include "textures/memory_image.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace swell {

MemoryImage::MemoryImage(std::uint16_t fill) { std::fill(std::begin(texels_), std::end(texels_), fill); }

bool MemoryImage::lock(unsigned level, bool, LevelLock& lock) {
    if (level >= kMaxLevels) return false;
    const int m = static_cast<int>(level);
    // Level 2, for example, starts 128 x 128 + 64 x 64 = 20480 texels in.
    lock.bits = reinterpret_cast<unsigned char*>(texels_ + chainCells(0, m));
    lock.pitch = 2 * side(m);
    return true;
}

void MemoryImage::unlock(unsigned) {}

bool MemoryImage::copyLevel(int level, void* out, std::ptrdiff_t pitch) const {
    if (level < 0 || level >= static_cast<int>(kMaxLevels) || out == nullptr) return false;
    const int n = side(level);
    // Level 3 has 16 texels a row, so a pitch below 32 bytes is refused, negative ones too.
    if (pitch < 2 * n) return false;
    auto* rows = static_cast<unsigned char*>(out);
    for (int r = 0; r < n; ++r)
        std::memcpy(rows + r * pitch, this->level(level) + r * n, static_cast<std::size_t>(2 * n));
    return true;
}

}  // namespace swell
