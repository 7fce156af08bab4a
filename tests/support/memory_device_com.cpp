// COM faces of the memory device for the Windows build. A COM object is a
// pointer to a method table followed by the object's data; the library (and
// swell.dll) call the methods through the table by their slots, with the
// object first and the callee removing the arguments (STDMETHODCALLTYPE).
// The tables are filled here with the calls the library makes and the
// IUnknown basics; every other slot stays empty, since nothing calls it.
//
// The objects are our own types, and the toolchain's <d3d9.h> is included as
// everywhere else (C++ interfaces), so every type has one definition in the
// whole program.
#include <deque>

#include "support/memory_device_interfaces.h"

namespace swell {
namespace {

using Slot = void (*)();

// The slots of the methods in the interfaces' method tables, counted in the
// order of their declarations (IUnknown, IDirect3DResource9,
// IDirect3DBaseTexture9, IDirect3DTexture9; IUnknown, IDirect3DDevice9).
constexpr int kAddRefSlot = 1;
constexpr int kReleaseSlot = 2;
constexpr int kTextureGetLevelCountSlot = 13;
constexpr int kTextureLockRectSlot = 19;
constexpr int kTextureUnlockRectSlot = 20;
constexpr int kTextureSlots = 22;
constexpr int kDeviceCreateTextureSlot = 23;
constexpr int kDeviceSlots = 119;

struct TextureObject {
    const Slot* table;  // first, so the COM pointer is the object's address
    MemoryDevice* owner;
    int id;
};

struct DeviceObject {
    const Slot* table;
    MemoryDevice* owner;
};

ULONG STDMETHODCALLTYPE textureAddRef(TextureObject*) { return 1; }
ULONG STDMETHODCALLTYPE textureRelease(TextureObject* t) { return t->owner->release(t->id); }
DWORD STDMETHODCALLTYPE textureGetLevelCount(TextureObject* t) { return t->owner->getLevelCount(t->id); }
HRESULT STDMETHODCALLTYPE textureLockRect(TextureObject* t, UINT level, D3DLOCKED_RECT* rect, const RECT* area,
                                          DWORD flags) {
    return t->owner->lockRect(t->id, level, rect, area, flags);
}
HRESULT STDMETHODCALLTYPE textureUnlockRect(TextureObject* t, UINT level) {
    return t->owner->unlockRect(t->id, level);
}

ULONG STDMETHODCALLTYPE deviceAddRef(DeviceObject*) { return 1; }
ULONG STDMETHODCALLTYPE deviceRelease(DeviceObject*) { return 1; }
HRESULT STDMETHODCALLTYPE deviceCreateTexture(DeviceObject* d, UINT width, UINT height, UINT levels, DWORD usage,
                                              D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                              HANDLE* shared) {
    return d->owner->createTexture(width, height, levels, usage, static_cast<std::uint32_t>(format),
                                   static_cast<std::uint32_t>(pool), texture, shared);
}

template <typename F>
Slot slot(F* method) {
    return reinterpret_cast<Slot>(method);
}

struct TextureTable {
    Slot slots[kTextureSlots] = {};
    TextureTable() {
        slots[kAddRefSlot] = slot(&textureAddRef);
        slots[kReleaseSlot] = slot(&textureRelease);
        slots[kTextureGetLevelCountSlot] = slot(&textureGetLevelCount);
        slots[kTextureLockRectSlot] = slot(&textureLockRect);
        slots[kTextureUnlockRectSlot] = slot(&textureUnlockRect);
    }
};

struct DeviceTable {
    Slot slots[kDeviceSlots] = {};
    DeviceTable() {
        slots[kAddRefSlot] = slot(&deviceAddRef);
        slots[kReleaseSlot] = slot(&deviceRelease);
        slots[kDeviceCreateTextureSlot] = slot(&deviceCreateTexture);
    }
};

const TextureTable g_textureTable;
const DeviceTable g_deviceTable;

}  // namespace

struct MemoryDevice::Interfaces {
    DeviceObject device;
    std::deque<TextureObject> textures;  // a deque keeps every object at its address
};

MemoryDevice::Interfaces* createInterfaces(MemoryDevice& owner) {
    auto* interfaces = new MemoryDevice::Interfaces{};
    interfaces->device = DeviceObject{g_deviceTable.slots, &owner};
    return interfaces;
}
void destroyInterfaces(MemoryDevice::Interfaces* interfaces) { delete interfaces; }
void* deviceInterface(MemoryDevice::Interfaces& interfaces) { return &interfaces.device; }
void* textureInterface(MemoryDevice::Interfaces& interfaces, int id) {
    interfaces.textures.push_back(TextureObject{g_textureTable.slots, interfaces.device.owner, id});
    return &interfaces.textures.back();
}

}  // namespace swell
