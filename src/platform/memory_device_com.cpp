// COM faces of the memory device for the Windows build. The method tables are
// filled by hand with the calls the library makes (and the IUnknown basics);
// every other slot stays empty, since nothing calls it.
#define CINTERFACE
#include <d3d9.h>

#include <deque>

#include "platform/memory_device_interfaces.h"

namespace swell {
namespace {

struct TextureObject {
    IDirect3DTexture9 com;  // first, so the COM pointer is the object's address
    MemoryDevice* owner;
    int id;
};

struct DeviceObject {
    IDirect3DDevice9 com;
    MemoryDevice* owner;
};

// Valid only for pointers that deviceInterface or textureInterface gave out: the cast relies on
// com sitting at offset 0 of the object.
TextureObject* self(IDirect3DTexture9* t) { return reinterpret_cast<TextureObject*>(t); }
DeviceObject* self(IDirect3DDevice9* d) { return reinterpret_cast<DeviceObject*>(d); }

// No reference count is kept: AddRef changes nothing and answers 1, while each Release goes
// straight to the owner with the texture's id, whatever AddRef calls came before.
ULONG STDMETHODCALLTYPE textureAddRef(IDirect3DTexture9*) { return 1; }
ULONG STDMETHODCALLTYPE textureRelease(IDirect3DTexture9* t) { return self(t)->owner->release(self(t)->id); }
DWORD STDMETHODCALLTYPE textureGetLevelCount(IDirect3DTexture9* t) {
    return self(t)->owner->getLevelCount(self(t)->id);
}
HRESULT STDMETHODCALLTYPE textureLockRect(IDirect3DTexture9* t, UINT level, D3DLOCKED_RECT* rect, const RECT* area,
                                          DWORD flags) {
    return self(t)->owner->lockRect(self(t)->id, level, rect, area, flags);
}
HRESULT STDMETHODCALLTYPE textureUnlockRect(IDirect3DTexture9* t, UINT level) {
    return self(t)->owner->unlockRect(self(t)->id, level);
}

// The device ignores reference counting altogether; it lives until destroyInterfaces deletes it,
// so a Release never ends it.
ULONG STDMETHODCALLTYPE deviceAddRef(IDirect3DDevice9*) { return 1; }
ULONG STDMETHODCALLTYPE deviceRelease(IDirect3DDevice9*) { return 1; }
HRESULT STDMETHODCALLTYPE deviceCreateTexture(IDirect3DDevice9* d, UINT width, UINT height, UINT levels, DWORD usage,
                                              D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                              HANDLE* shared) {
    return self(d)->owner->createTexture(width, height, levels, usage, static_cast<std::uint32_t>(format),
                                         static_cast<std::uint32_t>(pool),
                                         reinterpret_cast<::IDirect3DTexture9**>(texture), shared);
}

// The empty braces null every slot first, QueryInterface included, so a new call on a texture
// needs its entry here before the library may make it.
IDirect3DTexture9Vtbl makeTextureTable() {
    IDirect3DTexture9Vtbl table{};
    table.AddRef = textureAddRef;
    table.Release = textureRelease;
    table.GetLevelCount = textureGetLevelCount;
    table.LockRect = textureLockRect;
    table.UnlockRect = textureUnlockRect;
    return table;
}

IDirect3DDevice9Vtbl makeDeviceTable() {
    IDirect3DDevice9Vtbl table{};
    table.AddRef = deviceAddRef;
    table.Release = deviceRelease;
    table.CreateTexture = deviceCreateTexture;
    return table;
}

IDirect3DTexture9Vtbl g_textureTable = makeTextureTable();
IDirect3DDevice9Vtbl g_deviceTable = makeDeviceTable();

}  // namespace

struct MemoryDevice::Interfaces {
    DeviceObject device;
    // A deque, because push_back leaves existing elements where they are; a vector could move them
    // and strand the COM pointers already given out.
    std::deque<TextureObject> textures;
};

// The caller owns the result and ends it with destroyInterfaces; the owner is kept by address, so
// it must outlive its interfaces.
MemoryDevice::Interfaces* createInterfaces(MemoryDevice& owner) {
    auto* interfaces = new MemoryDevice::Interfaces{};
    interfaces->device.com.lpVtbl = &g_deviceTable;
    interfaces->device.owner = &owner;
    return interfaces;
}
void destroyInterfaces(MemoryDevice::Interfaces* interfaces) { delete interfaces; }
void* deviceInterface(MemoryDevice::Interfaces& interfaces) { return &interfaces.device.com; }
// Each call appends another object, even for an id seen before, and none is removed until
// destroyInterfaces, so a texture's pointer still leads to its object after Release.
void* textureInterface(MemoryDevice::Interfaces& interfaces, int id) {
    interfaces.textures.push_back(TextureObject{{&g_textureTable}, interfaces.device.owner, id});
    return &interfaces.textures.back().com;
}

}  // namespace swell
