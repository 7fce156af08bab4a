/*
 * Draws water frames on a Direct3D 9 device, as a full-screen plane or as a mesh, and presents
 * them. Drawing needs a successful create first, which builds both materials and takes a reference
 * to the device. Each frame clears the target, opens the scene, draws, closes the scene and
 * unbinds the textures; where the pixels are wanted, they are read back before Present. A failing
 * step returns false with its reason in the error string, and the steps after it are skipped.
 */
#include "water_scene.h"

#include <cstdio>

#include "params/parameter_description.h"
#include "params/parameter_table.h"
#include "water_mesh.h"
#include "water_render.h"

namespace swell::host {
namespace {

std::string hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
    return text;
}

// The table's default look; the four initialisation values play no part in it.
render::WaterLook lookOfDefaults() {
    ParameterTable table;
    assignDefaults(table, kLibraryDefaults);
    return render::lookFromTable(table);
}

}  // namespace

// The device reference goes last, since the materials were created on that device.
WaterScene::~WaterScene() {
    render::destroyMeshMaterial(mesh_);
    render::destroyWaterRenderer(renderer_);
    if (device_ != nullptr) device_->Release();
}

bool WaterScene::create(IDirect3DDevice9* device, std::string& error) {
    renderer_ = render::createWaterRenderer(device, &error);
    if (renderer_ == nullptr) return false;
    mesh_ = render::createMeshMaterial(device, &error);
    if (mesh_ == nullptr) return false;
    // Stored only once both materials exist, so after a failed create the destructor does not
    // release a reference that was never taken.
    device_ = device;
    device_->AddRef();
    return true;
}

bool WaterScene::draw(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height, std::string& error) {
    if (renderer_ == nullptr) {
        error = "the water renderer was not created";
        return false;
    }
    // Worked out at the first draw and shared by all scenes from then on, as the defaults do not
    // change between frames.
    static const render::WaterLook look = lookOfDefaults();
    if (!beginFrame(error)) return false;
    render::drawWater(*renderer_, coarse, fine, look, {0, 0, width, height});
    device_->EndScene();
    // In Direct3D 9 a bound texture is kept alive by the device's own reference, so both stages
    // are emptied.
    for (DWORD stage = 0; stage < 2; ++stage) device_->SetTexture(stage, nullptr);
    return true;
}

bool WaterScene::beginFrame(std::string& error) {
    HRESULT hr = device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    // hr keeps the first failure, and BeginScene runs only after a successful Clear. Once this
    // method returns true, the caller must call EndScene.
    if (SUCCEEDED(hr)) hr = device_->BeginScene();
    if (FAILED(hr)) {
        error = "Clear/BeginScene failed with " + hex(hr);
        return false;
    }
    return true;
}

bool WaterScene::drawMeshFrame(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const WaterLook& look,
                               const render::MeshView& view, const HeightGrid& grid, RgbImage& frame,
                               std::string& error) {
    if (mesh_ == nullptr) {
        error = "the mesh material was not created";
        return false;
    }
    if (!beginFrame(error)) return false;
    render::drawMeshWater(*mesh_, coarse, fine, look, view, grid);
    device_->EndScene();
    for (DWORD stage = 0; stage < 2; ++stage) device_->SetTexture(stage, nullptr);
    // The order matters: a failed read-back leaves the frame unpresented.
    return render::readRenderTarget(device_, &frame, &error) && present(error);
}

bool WaterScene::present(std::string& error) {
    const HRESULT hr = device_->Present(nullptr, nullptr, nullptr, nullptr);
    if (FAILED(hr)) {
        error = "Present failed with " + hex(hr);
        return false;
    }
    return true;
}

bool WaterScene::drawFrame(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height,
                           RgbImage& frame, std::string& error) {
    if (!draw(coarse, fine, width, height, error)) return false;
    // Read before Present, because a swap chain that discards its buffers leaves their contents
    // undefined afterwards.
    if (!render::readRenderTarget(device_, &frame, &error)) return false;
    return present(error);
}

bool WaterScene::drawAndPresent(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height,
                                std::string& error) {
    return draw(coarse, fine, width, height, error) && present(error);
}

}  // namespace swell::host
