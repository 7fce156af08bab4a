// The face of Direct3D 9 that the texture code sees.
//
// On Windows this is the toolchain's own <d3d9.h>. Everywhere else it is a
// minimal stand-in: the same type, constant and method names and signatures
// for the five calls the library makes, so that one texture source compiles
// on both. The stand-in carries only what those calls need.
#pragma once

#ifdef _WIN32
#include <d3d9.h>
#else
#include <cstdint>

using HRESULT = std::int32_t;
using UINT = unsigned int;
using INT = int;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using HANDLE = void*;

struct RECT {
    LONG left, top, right, bottom;
};

enum D3DFORMAT : std::uint32_t { D3DFMT_L16 = 81 };
enum D3DPOOL : std::uint32_t { D3DPOOL_DEFAULT = 0 };

constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;
constexpr DWORD D3DLOCK_DISCARD = 0x2000;
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

struct IDirect3DTexture9 {
    virtual ULONG Release() = 0;
    virtual DWORD GetLevelCount() = 0;
    virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
    virtual HRESULT UnlockRect(UINT Level) = 0;

protected:
    ~IDirect3DTexture9() = default;
};

struct IDirect3DDevice9 {
    virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                  D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) = 0;

protected:
    ~IDirect3DDevice9() = default;
};
#endif

namespace swell {
// A Direct3D result reports success when its sign bit is clear.
inline bool succeeded(HRESULT result) { return result >= 0; }
}  // namespace swell
