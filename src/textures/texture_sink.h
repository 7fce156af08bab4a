// What the texture fill writes through: a chain of 16-bit levels, each locked
// for its bits and pitch, written, then unlocked. A sink knows nothing of the
// noise; a Direct3D 9 texture (textures/direct3d_texture.h) is one, a plain
// memory image (textures/memory_image.h) another.
#pragma once

#include <cstddef>

#include "textures/shape.h"

namespace swell {

// The cells of levels `first` to `last - 1` of a chain, each side x side and
// stored one after another without padding: where level `last` starts when
// level `first` comes first.
constexpr int chainCells(int first, int last) {
    int cells = 0;
    for (int m = first; m < last; ++m) cells += (kTextureSide >> m) * (kTextureSide >> m);
    return cells;
}

// Where a locked level's texels lie: texel (r, k) is the 16-bit word at
// bits + r * pitch + 2 * k.
struct LevelLock {
    unsigned char* bits = nullptr;
    std::ptrdiff_t pitch = 0;
};

class TextureSink {
public:
    // Locks level `level` for writing; `discard` (asked for level 0 only)
    // lets the sink drop the texture's old contents. False when refused.
    virtual bool lock(unsigned level, bool discard, LevelLock& lock) = 0;
    // Ends the writes to a level that lock() granted.
    virtual void unlock(unsigned level) = 0;
    // The number of levels the texture has.
    virtual unsigned levelCount() = 0;

protected:
    ~TextureSink() = default;
};

// The one rule for taking a level: locks it and checks that the lock can hold
// `side` texels per row; a lock that succeeded with unusable memory (no bits,
// or a pitch shorter than a row) is undone and counts as refused. A refused
// level leaves `lock` empty (no bits, pitch 0).
bool lockLevel(TextureSink& sink, unsigned level, bool discard, int side, LevelLock& lock);

}  // namespace swell
