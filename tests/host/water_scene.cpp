#include "water_scene.h"

#include <cmath>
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

// The rider: its corners through the mesh's worldViewProjection (c10 to c13,
// as in the mesh material), in one colour.
constexpr char kRiderVertexShader[] = R"(vs_3_0
dcl_position v0
dcl_position o0
dp4 o0.x, v0, c10
dp4 o0.y, v0, c11
dp4 o0.z, v0, c12
dp4 o0.w, v0, c13
)";
constexpr char kRiderPixelShader[] = R"(ps_3_0
def c0, 1.0, 0.0, 1.0, 1.0
mov oC0, c0
)";

template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

WaterScene::~WaterScene() {
    release(riderPixelShader_);
    release(riderVertexShader_);
    render::destroyMeshMaterial(mesh_);
    render::destroyWaterRenderer(renderer_);
    if (device_ != nullptr) device_->Release();
}

bool WaterScene::create(IDirect3DDevice9* device, std::string& error) {
    renderer_ = render::createWaterRenderer(device, &error);
    if (renderer_ == nullptr) return false;
    mesh_ = render::createMeshMaterial(device, &error);
    if (mesh_ == nullptr) return false;
    if (!render::createVertexShader(device, kRiderVertexShader, "the rider's vertex shader", &riderVertexShader_,
                                    &error) ||
        !render::createPixelShader(device, kRiderPixelShader, "the rider's pixel shader", &riderPixelShader_, &error))
        return false;
    device_ = device;
    device_->AddRef();
    return true;
}

bool WaterScene::draw(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height, std::string& error) {
    if (renderer_ == nullptr) {
        error = "the water renderer was not created";
        return false;
    }
    static const render::WaterLook look = lookOfDefaults();
    if (!beginFrame(error)) return false;
    render::drawWater(*renderer_, coarse, fine, look, {0, 0, width, height});
    device_->EndScene();
    for (DWORD stage = 0; stage < 2; ++stage) device_->SetTexture(stage, nullptr);
    return true;
}

bool WaterScene::beginFrame(std::string& error) {
    HRESULT hr = device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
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
    return render::readRenderTarget(device_, &frame, &error) && present(error);
}

bool WaterScene::drawDisplacedFrame(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const WaterLook& look,
                                    const render::MeshView& view, const void* vertices, std::int32_t columns,
                                    std::int32_t rows, std::int32_t stride, const Rider* rider, RgbImage& frame,
                                    std::string& error) {
    if (mesh_ == nullptr || riderVertexShader_ == nullptr) {
        error = "the mesh material was not created";
        return false;
    }
    if (!beginFrame(error)) return false;
    render::drawMeshWater(*mesh_, coarse, fine, look, view, vertices, columns, rows, stride,
                          render::MeshTechnique::displaced);
    if (rider != nullptr) {
        // Across: world x without its share along `up`, so the board stands
        // on its base whatever the tilt.
        const float* n = rider->up;
        float across[3] = {1.0f - n[0] * n[0], -n[0] * n[1], -n[0] * n[2]};
        const float length = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
        float corners[4][3];
        for (int k = 0; k < 3; ++k) {
            const float side = across[k] / length * rider->width / 2.0f, rise = n[k] * rider->height;
            corners[0][k] = rider->base[k] - side;
            corners[1][k] = rider->base[k] + side;
            corners[2][k] = rider->base[k] - side + rise;
            corners[3][k] = rider->base[k] + side + rise;
        }
        float matrix[4][4];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) matrix[c][r] = view.worldViewProjection[r][c];
        device_->SetVertexShader(riderVertexShader_);
        device_->SetPixelShader(riderPixelShader_);
        device_->SetVertexShaderConstantF(10, &matrix[0][0], 4);
        device_->SetFVF(D3DFVF_XYZ);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof corners[0]);
    }
    device_->EndScene();
    for (DWORD stage = 0; stage < 2; ++stage) device_->SetTexture(stage, nullptr);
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
    if (!render::readRenderTarget(device_, &frame, &error)) return false;
    return present(error);
}

bool WaterScene::drawAndPresent(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height,
                                std::string& error) {
    return draw(coarse, fine, width, height, error) && present(error);
}

}  // namespace swell::host
