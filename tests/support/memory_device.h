// A Direct3D 9 device in memory, for tests, tools and benchmarks.
//
// It implements the five calls the library makes, records each of them with
// its arguments, and can be told to refuse a creation or a lock, to report a
// different level count, or to pad each row's pitch. Texture memory is
// guarded: writes outside a level's rows, writes while a level is not locked,
// and any use of a released texture are noted as violations instead of
// crashing. Released textures stay in memory until the device goes. A level
// keeps a copy of its memory from its last unlock; the next lock (and
// violations()) compares the two, so that any write in between is seen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/d3d9_api.h"

namespace swell {

class MemoryDevice {
public:
    enum class CallKind { CreateTexture, LockRect, UnlockRect, GetLevelCount, Release };

    struct CreateArgs {
        UINT width = 0, height = 0, levels = 0;
        DWORD usage = 0;
        std::uint32_t format = 0, pool = 0;
        bool sharedHandle = false;  // a shared-handle pointer was passed
    };

    struct Call {
        CallKind kind;
        int texture;      // -1 for a refused creation
        UINT level;       // LockRect and UnlockRect
        DWORD flags;      // LockRect
        bool wholeLevel;  // LockRect without a rectangle
        HRESULT result;
        CreateArgs create;  // CreateTexture
    };

    MemoryDevice();
    ~MemoryDevice();
    MemoryDevice(const MemoryDevice&) = delete;
    MemoryDevice& operator=(const MemoryDevice&) = delete;

    IDirect3DDevice9* device();

    // Faults. refuseCreate gets the 0-based number of the creation request,
    // refuseLock the texture id and level; each returns true to refuse.
    std::function<bool(int creation)> refuseCreate;
    std::function<bool(int texture, UINT level)> refuseLock;
    // Called at the start of every Release, before the device counts it.
    std::function<void(int texture)> onRelease;
    int reportedLevels = -1;  // -1: report the real count
    int pitchPadding = 0;     // bytes added to every row of textures created from now on
    bool recordCalls = true;  // off for long runs that must not grow
    // Off for timing: no seal comparisons or guard checks at locks and unlocks. A
    // level unlocked while it is off is not checked for unlocked writes after.
    bool checkWrites = true;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    int textureCount() const { return static_cast<int>(textures_.size()); }
    int idOf(const IDirect3DTexture9* texture) const;  // -1 when not one of ours
    IDirect3DTexture9* interfaceOf(int id) const;
    bool isLive(int id) const;
    int liveCount() const;
    int levelCount(int id) const;
    int pitch(int id, UINT level) const;
    std::uint16_t texel(int id, UINT level, int row, int column) const;
    // Row 0 of a level (row r starts r * pitch bytes after it), and the level's
    // whole memory: its rows with the guards before and after them.
    const unsigned char* levelRows(int id, UINT level) const;
    std::span<const unsigned char> levelMemory(int id, UINT level) const;

    // Every misuse seen so far, after a fresh check of every texture's guards.
    std::vector<std::string> violations();

    // The calls, as the adapters forward them.
    HRESULT createTexture(UINT width, UINT height, UINT levels, DWORD usage, std::uint32_t format,
                          std::uint32_t pool, IDirect3DTexture9** out, HANDLE* shared);
    ULONG release(int id);
    DWORD getLevelCount(int id);
    HRESULT lockRect(int id, UINT level, D3DLOCKED_RECT* rect, const RECT* area, DWORD flags);
    HRESULT unlockRect(int id, UINT level);

    struct Texture;
    struct Interfaces;

private:
    void record(const Call& call);
    void violation(const std::string& what);
    Texture* find(int id, const char* call);

    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<Call> calls_;
    std::vector<std::string> violations_;
    std::unique_ptr<Interfaces, void (*)(Interfaces*)> interfaces_;
    int creations_ = 0;
};

}  // namespace swell
