/*
 * Plays a Direct3D 9 device and its textures in plain memory and notes uses that break the rules
 * of locking and writing. A new level gets canary bytes around its rows and is then sealed,
 * meaning its contents are remembered. A lock compares the level with its seal and hands out the
 * rows; an unlock checks the canary and seals anew. With checkWrites off both checks are left out.
 * Findings gather in a list that violations() returns, while hooks let a test refuse creations and
 * locks.
 */
#include "support/memory_device.h"

#include <cstring>

#include "support/memory_device_interfaces.h"

namespace swell {
namespace {
constexpr int kGuardBytes = 64;
constexpr unsigned char kCanary = 0xA5;
constexpr unsigned char kFreshTexel = 0xCD;

#if !SWELL_FUZZ_LEGACY_HARNESS
// Whether n bytes from p all hold the canary: the first one does and each
// byte equals the one after it.
bool allCanary(const unsigned char* p, std::size_t n) {
    // Comparing the range with itself one byte further on settles it in one memcmp: with p[0]
    // known, equal neighbours carry the value to the end. The n == 0 case comes first because n -
    // 1 would wrap around.
    return n == 0 || (p[0] == kCanary && std::memcmp(p, p + 1, n - 1) == 0);
}
#else
// The earlier seal, kept for the fuzz harness's side-by-side comparison
// (scripts/fuzz.sh --compare): FNV-1a over every byte at each lock and unlock.
std::uint64_t fingerprint(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}
#endif
}  // namespace

// A texture's id is its index in textures_. At zero references the entry stays, so a late call can
// be told from one with an unknown id, and the memory can still be read.
struct MemoryDevice::Texture {
    struct Level {
        int side = 0;
        int pitch = 0;
        bool locked = false;
        std::vector<unsigned char> memory;  // guard, rows, guard
        std::size_t firstRow = kGuardBytes;  // where row 0 starts in memory
        bool sealKnown = true;               // false after an unlock without checks
#if SWELL_FUZZ_LEGACY_HARNESS
        std::uint64_t sealed = 0;  // fingerprint taken at the last unlock
        void seal() { sealed = fingerprint(memory); }
        bool changedSinceSeal() const { return fingerprint(memory) != sealed; }
#else
        std::vector<unsigned char> sealed;  // the memory as it was at the last unlock
        void seal() { sealed.assign(memory.begin(), memory.end()); }
        bool changedSinceSeal() const { return std::memcmp(memory.data(), sealed.data(), memory.size()) != 0; }
#endif

        unsigned char* rows() { return memory.data() + firstRow; }
        const unsigned char* rows() const { return memory.data() + firstRow; }
    };

    int id = 0;
    ULONG references = 1;
    std::vector<Level> levels;
    void* face = nullptr;  // the interface handed to the caller
};

MemoryDevice::MemoryDevice() : interfaces_(createInterfaces(*this), destroyInterfaces) {}
MemoryDevice::~MemoryDevice() = default;

IDirect3DDevice9* MemoryDevice::device() { return static_cast<IDirect3DDevice9*>(deviceInterface(*interfaces_)); }

void MemoryDevice::record(const Call& call) {
    if (recordCalls) calls_.push_back(call);
}

void MemoryDevice::violation(const std::string& what) { violations_.push_back(what); }

MemoryDevice::Texture* MemoryDevice::find(int id, const char* call) {
    if (id < 0 || id >= textureCount()) {
        violation(std::string(call) + " on an unknown texture");
        return nullptr;
    }
    Texture* texture = textures_[id].get();
    if (texture->references == 0) {
        violation(std::string(call) + " on released texture " + std::to_string(id));
        return nullptr;
    }
    return texture;
}

HRESULT MemoryDevice::createTexture(UINT width, UINT height, UINT levels, DWORD usage, std::uint32_t format,
                                    std::uint32_t pool, IDirect3DTexture9** out, HANDLE* shared) {
    Call call{CallKind::CreateTexture, -1, 0, 0, false, D3D_OK, {width, height, levels, usage, format, pool, shared != nullptr}};
    // Counted before the arguments are checked, so an invalid call uses up a number too and shifts
    // those that refuseCreate sees later.
    const int creation = creations_++;
    if (out == nullptr || width == 0 || height == 0 || width > 4096 || height > 4096) {
        if (out == nullptr) violation("CreateTexture without an output pointer");
        call.result = D3DERR_INVALIDCALL;
        record(call);
        return call.result;
    }
    *out = nullptr;
    if (refuseCreate && refuseCreate(creation)) {
        call.result = E_OUTOFMEMORY;
        record(call);
        return call.result;
    }

    auto texture = std::make_unique<Texture>();
    texture->id = textureCount();
    // Counts the levels of a full chain down to 1: for a longer side of 256 the loop halves eight
    // times, giving 9. A request for 0 levels, or for more than that, gets the full chain.
    UINT full = 1;
    for (UINT side = width > height ? width : height; side > 1; side >>= 1) ++full;
    const UINT count = levels == 0 || levels > full ? full : levels;
    for (UINT m = 0; m < count; ++m) {
        Texture::Level level;
        UINT side = width >> m;
        level.side = side == 0 ? 1 : static_cast<int>(side);
        level.pitch = 2 * level.side + pitchPadding;
        // A padding below zero reports a pitch shorter than a row; the rows then
        // overlap, and the memory still holds the last one whole. A pitch below
        // zero puts each row before the one above it, so row 0 starts far
        // enough in for the last row to lie inside the memory too.
        const int rowSpan = level.pitch > 2 * level.side ? level.pitch : 2 * level.side;
        // With side 4 and pitch -16, rowsBefore is 48 and row 0 starts at 64 + 48 = 112; row 3
        // then starts at 64, right behind the front guard. With pitch 16 nothing comes before, and
        // the memory is 128 + 16 * 4 = 192 bytes.
        const int rowsBefore = level.pitch < 0 ? -level.pitch * (level.side - 1) : 0;
        level.firstRow = static_cast<std::size_t>(kGuardBytes + rowsBefore);
        level.memory.assign(static_cast<std::size_t>(2 * kGuardBytes + rowsBefore + rowSpan * level.side), kCanary);
        for (int r = 0; r < level.side; ++r)
            std::memset(level.rows() + r * level.pitch, kFreshTexel, static_cast<std::size_t>(2 * level.side));
        // Sealed only after the fill; an earlier seal would make the first lock report a write
        // while unlocked.
        level.seal();
        texture->levels.push_back(std::move(level));
    }
    texture->face = textureInterface(*interfaces_, texture->id);
    call.texture = texture->id;
    *out = static_cast<IDirect3DTexture9*>(texture->face);
    textures_.push_back(std::move(texture));
    record(call);
    return D3D_OK;
}

// The hook and the record come before the lookup, so both see the release of an unknown or dead
// texture. Returns the references left, and 0 also when no texture is found.
ULONG MemoryDevice::release(int id) {
    if (onRelease) onRelease(id);
    Call call{CallKind::Release, id, 0, 0, false, D3D_OK, {}};
    record(call);
    Texture* texture = find(id, "Release");
    if (!texture) return 0;
    for (std::size_t m = 0; m < texture->levels.size(); ++m)
        if (texture->levels[m].locked) violation("Release of texture " + std::to_string(id) + " with a level locked");
    return --texture->references;
}

DWORD MemoryDevice::getLevelCount(int id) {
    Call call{CallKind::GetLevelCount, id, 0, 0, false, D3D_OK, {}};
    record(call);
    Texture* texture = find(id, "GetLevelCount");
    if (!texture) return 0;
    if (reportedLevels >= 0) return static_cast<DWORD>(reportedLevels);
    return static_cast<DWORD>(texture->levels.size());
}

// Refused calls are recorded with their result as well. A null rect is turned down without a
// violation of its own, unlike a missing level or a second lock.
HRESULT MemoryDevice::lockRect(int id, UINT level, D3DLOCKED_RECT* rect, const RECT* area, DWORD flags) {
    Call call{CallKind::LockRect, id, level, flags, area == nullptr, D3D_OK, {}};
    Texture* texture = find(id, "LockRect");
    if (!texture || level >= texture->levels.size() || rect == nullptr) {
        if (texture && level >= texture->levels.size()) violation("LockRect of missing level " + std::to_string(level));
        call.result = D3DERR_INVALIDCALL;
        record(call);
        return call.result;
    }
    Texture::Level& l = texture->levels[level];
    if (l.locked) {
        violation("LockRect of a level that is already locked");
        call.result = D3DERR_INVALIDCALL;
        record(call);
        return call.result;
    }
    // Done before refuseLock is asked, so a stray write is noted even when the lock is then
    // refused.
    if (checkWrites && l.sealKnown && l.changedSinceSeal())
        violation("texture " + std::to_string(id) + " level " + std::to_string(level) + " written while unlocked");
    if (refuseLock && refuseLock(id, level)) {
        call.result = D3DERR_INVALIDCALL;
        record(call);
        return call.result;
    }
    l.locked = true;
    rect->pBits = l.rows();
    rect->Pitch = l.pitch;
    record(call);
    return D3D_OK;
}

HRESULT MemoryDevice::unlockRect(int id, UINT level) {
    Call call{CallKind::UnlockRect, id, level, 0, false, D3D_OK, {}};
    Texture* texture = find(id, "UnlockRect");
    if (!texture || level >= texture->levels.size() || !texture->levels[level].locked) {
        if (texture) violation("UnlockRect of a level that is not locked");
        call.result = D3DERR_INVALIDCALL;
        record(call);
        return call.result;
    }
    Texture::Level& l = texture->levels[level];
    // Without checks the seal is neither compared nor renewed, and marking it unknown keeps the
    // bytes just written from being reported later as a write while unlocked.
    if (!checkWrites) {
        l.locked = false;
        l.sealKnown = false;
        record(call);
        return D3D_OK;
    }
    // Guards and the bytes between the rows must still hold the canary.
#if SWELL_FUZZ_LEGACY_HARNESS
    bool intact = true;
    for (int i = 0; i < kGuardBytes && intact; ++i)
        intact = l.memory[static_cast<std::size_t>(i)] == kCanary && l.memory[l.memory.size() - 1 - i] == kCanary;
    for (int r = 0; r < l.side && intact; ++r)
        for (int b = 2 * l.side; b < l.pitch && intact; ++b) intact = l.rows()[r * l.pitch + b] == kCanary;
#else
    bool intact = allCanary(l.memory.data(), kGuardBytes) &&
                  allCanary(l.memory.data() + l.memory.size() - kGuardBytes, kGuardBytes);
    // Side 4 with pitch 16 leaves 8 bytes after each row to check. With a gap of 0 or less, which
    // includes every negative pitch, there is no padding to test and the guards alone are checked.
    const int gap = l.pitch - 2 * l.side;
    for (int r = 0; r < l.side && intact && gap > 0; ++r)
        intact = allCanary(l.rows() + r * l.pitch + 2 * l.side, static_cast<std::size_t>(gap));
#endif
    if (!intact)
        violation("texture " + std::to_string(id) + " level " + std::to_string(level) + " written outside its rows");
    l.locked = false;
    // Sealed even after a broken canary, so the same damage is not reported again as a write while
    // unlocked.
    l.seal();
    l.sealKnown = true;
    record(call);
    return D3D_OK;
}

// Compares addresses only and never looks through the pointer, so released and foreign textures
// may be passed; the latter give -1.
int MemoryDevice::idOf(const IDirect3DTexture9* texture) const {
    for (const auto& t : textures_)
        if (t->face == texture) return t->id;
    return -1;
}

IDirect3DTexture9* MemoryDevice::interfaceOf(int id) const {
    return static_cast<IDirect3DTexture9*>(textures_.at(static_cast<std::size_t>(id))->face);
}

bool MemoryDevice::isLive(int id) const {
    return id >= 0 && id < textureCount() && textures_[static_cast<std::size_t>(id)]->references > 0;
}

int MemoryDevice::liveCount() const {
    int live = 0;
    for (int id = 0; id < textureCount(); ++id) live += isLive(id) ? 1 : 0;
    return live;
}

int MemoryDevice::levelCount(int id) const {
    return static_cast<int>(textures_.at(static_cast<std::size_t>(id))->levels.size());
}

int MemoryDevice::pitch(int id, UINT level) const {
    return textures_.at(static_cast<std::size_t>(id))->levels.at(level).pitch;
}

// Id and level are checked and throw when out of range; row and column must be within the level.
// Row 2, column 3 at pitch 16 reads the two bytes at offset 38 from row 0.
std::uint16_t MemoryDevice::texel(int id, UINT level, int row, int column) const {
    const Texture::Level& l = textures_.at(static_cast<std::size_t>(id))->levels.at(level);
    std::uint16_t value;
    std::memcpy(&value, l.rows() + row * l.pitch + 2 * column, sizeof value);
    return value;
}

const unsigned char* MemoryDevice::levelRows(int id, UINT level) const {
    return textures_.at(static_cast<std::size_t>(id))->levels.at(level).rows();
}

std::span<const unsigned char> MemoryDevice::levelMemory(int id, UINT level) const {
    const Texture::Level& l = textures_.at(static_cast<std::size_t>(id))->levels.at(level);
    return {l.memory.data(), l.memory.size()};
}

// Adds the levels that differ from their seal right now, into a copy, so asking twice does not
// double them. Locked levels are skipped because their bytes may rightly change, and those with an
// unknown seal have nothing to be compared with.
std::vector<std::string> MemoryDevice::violations() {
    std::vector<std::string> found = violations_;
    for (const auto& t : textures_)
        for (std::size_t m = 0; m < t->levels.size(); ++m)
            if (!t->levels[m].locked && t->levels[m].sealKnown && t->levels[m].changedSinceSeal())
                found.push_back("texture " + std::to_string(t->id) + " level " + std::to_string(m) +
                                " written while unlocked");
    return found;
}

}  // namespace swell
