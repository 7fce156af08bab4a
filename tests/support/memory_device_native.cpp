/*
 * Routes calls made through the Direct3D interfaces to a MemoryDevice. The device face and each
 * texture face hold a reference to that device, and a texture face adds its id, so the device can
 * tell which texture is meant. Interfaces owns the faces, so destroying it invalidates every
 * pointer handed out by deviceInterface and textureInterface. The faces keep no state of a lock or
 * a release; both are decided by the device.
 */
#include <deque>

#include "support/memory_device_interfaces.h"

namespace swell {

namespace {

class TextureFace final : public IDirect3DTexture9 {
public:
    TextureFace(MemoryDevice& owner, int id) : owner_(owner), id_(id) {}
    ULONG Release() override { return owner_.release(id_); }
    DWORD GetLevelCount() override { return owner_.getLevelCount(id_); }
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* rect, const RECT* area, DWORD flags) override {
        return owner_.lockRect(id_, level, rect, area, flags);
    }
    HRESULT UnlockRect(UINT level) override { return owner_.unlockRect(id_, level); }

private:
    MemoryDevice& owner_;
    int id_;
};

class DeviceFace final : public IDirect3DDevice9 {
public:
    explicit DeviceFace(MemoryDevice& owner) : owner_(owner) {}
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override {
        return owner_.createTexture(width, height, levels, usage, format, pool, texture, shared);
    }

private:
    MemoryDevice& owner_;
};

}  // namespace

struct MemoryDevice::Interfaces {
    explicit Interfaces(MemoryDevice& o) : owner(o), device(o) {}
    MemoryDevice& owner;
    DeviceFace device;
    std::deque<TextureFace> textures;  // a deque keeps every face at its address
};

MemoryDevice::Interfaces* createInterfaces(MemoryDevice& owner) { return new MemoryDevice::Interfaces(owner); }
void destroyInterfaces(MemoryDevice::Interfaces* interfaces) { delete interfaces; }
void* deviceInterface(MemoryDevice::Interfaces& interfaces) {
    // The cast to the interface comes before the conversion to void*, so the receiver must cast
    // back to IDirect3DDevice9*, not to DeviceFace*.
    return static_cast<IDirect3DDevice9*>(&interfaces.device);
}
void* textureInterface(MemoryDevice::Interfaces& interfaces, int id) {
    interfaces.textures.emplace_back(interfaces.owner, id);
    return static_cast<IDirect3DTexture9*>(&interfaces.textures.back());
}

}  // namespace swell
