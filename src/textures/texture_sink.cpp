/*
 * Filters a sink's locks so callers write only through usable ones.
 */
#include "textures/texture_sink.h"

namespace swell {

bool lockLevel(TextureSink& sink, unsigned level, bool discard, int side, LevelLock& lock) {
    lock = {};
    if (!sink.lock(level, discard, lock)) {
        lock = {};
        return false;
    }
    // Side 128 needs a pitch of 256; negative pitches fail.
    if (lock.bits == nullptr || lock.pitch < 2 * side) {
        sink.unlock(level);
        lock = {};
        return false;
    }
    return true;
}

}  // namespace swell
