/*
 * Draws the water as a grid of triangles through Direct3D 9 shaders. createMeshMaterial makes the
 * vertex declaration and shaders once; lookCamera turns a look into the matrices and eye position
 * of a view. drawMeshWater then takes both with the caller's vertices, sets the device's state,
 * textures and constants, and issues one indexed draw. The material also keeps the index list of
 * the last grid size, so drawing changes it, and it must outlive its draws.
 */
#include "water_mesh.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "water_render.h"

namespace swell::render {
namespace {

// kMeshVertexShader and kMeshPixelShader: the files of examples/, embedded
// at configure time.
#include "water_mesh_sources.inc"

// Offsets are taken from GridVertex, but the component types are written by hand, so a changed
// field type needs a change here too.
constexpr D3DVERTEXELEMENT9 kGridElements[] = {
    {0, offsetof(GridVertex, position), D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, offsetof(GridVertex, normal), D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, offsetof(GridVertex, u), D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// The registers of water_mesh.fx that the game sets every frame.
constexpr UINT kEyeRegister = 0;
constexpr UINT kTimeRegister = 7;
constexpr UINT kWorldViewProjectionRegister = 10;
constexpr UINT kWorldRegister = 14;

// Clears the pointer as well, and skips null, so a partly built material can be released.
template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

std::string hresultText(HRESULT result) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

// The columns of a row-vector matrix, one per register.
void columns(const float m[4][4], float out[4][4]) {
    // With one column per register, each output component is a dot product of the input with one
    // register. The translation in row 3 ends up in the registers' fourth components.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c][r] = m[r][c];
}

}  // namespace

// Holds a reference to the device and to each object made from it, given back by
// destroyMeshMaterial.
struct MeshMaterial {
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DVertexShader9* displacedShader = nullptr;
    IDirect3DPixelShader9* pixelShader = nullptr;
    std::vector<std::uint16_t> indices;  // of the last grid size drawn
    std::int32_t gridWidth = 0, gridHeight = 0;
};

// Builds the matrix directly from the eye's axes instead of multiplying a view by a projection.
// The world matrix is the identity, so grid positions count as world positions. Nothing here sets
// view.seconds.
MeshView lookCamera(const WaterLook& look, int width, int height) {
    MeshView view{};
    const EyeBasis b = eyeBasis(look);
    float place[2];
    eyePlace(look, place);
    const float eye[3] = {place[0], look.eyeHeight, place[1]};
    const float nearPlane = 0.05f, farPlane = 2.0f * look.farDistance;
    // The field of view is the vertical one: 90 degrees gives sy = 1, and a 320 x 180 picture then
    // sx = 0.5625.
    const float sy = 1.0f / std::tan(look.fieldOfView / 2.0f);
    const float sx = sy * static_cast<float>(height) / static_cast<float>(width);
    // Depth is a * distance + c, divided by the distance: 0 at the near plane and 1 at the far
    // plane.
    const float a = farPlane / (farPlane - nearPlane), c = -nearPlane * farPlane / (farPlane - nearPlane);
    const auto dot = [&](const float v[3]) { return v[0] * eye[0] + v[1] * eye[1] + v[2] * eye[2]; };
    // Camera space (right, up, forward from the eye), then a left-handed
    // perspective projection; row i is what input component i adds.
    for (int i = 0; i < 3; ++i) {
        view.worldViewProjection[i][0] = b.right[i] * sx;
        view.worldViewProjection[i][1] = b.up[i] * sy;
        view.worldViewProjection[i][2] = b.forward[i] * a;
        view.worldViewProjection[i][3] = b.forward[i];
    }
    // Row 3 moves the eye to the origin: each entry is minus the eye's position along that axis,
    // scaled like the rows above.
    view.worldViewProjection[3][0] = -dot(b.right) * sx;
    view.worldViewProjection[3][1] = -dot(b.up) * sy;
    view.worldViewProjection[3][2] = -dot(b.forward) * a + c;
    view.worldViewProjection[3][3] = -dot(b.forward);
    // Half a pixel left and up, as drawWater's quad moves.
    for (int i = 0; i < 4; ++i) {
        // Scaled by the w column so that the shift survives the division by w. The picture is 2
        // units wide after that division, so at width 320 a pixel is 2/320 and half of one is
        // 1/320. All four rows must be filled in before this.
        view.worldViewProjection[i][0] -= view.worldViewProjection[i][3] / static_cast<float>(width);
        view.worldViewProjection[i][1] += view.worldViewProjection[i][3] / static_cast<float>(height);
    }
    for (int k = 0; k < 4; ++k) view.world[k][k] = 1.0f;
    for (int k = 0; k < 3; ++k) view.eye[k] = eye[k];
    return view;
}

const char* meshVertexShaderSource() { return kMeshVertexShader; }
const char* displacedVertexShaderSource() { return kDisplacedVertexShader; }
const char* meshPixelShaderSource() { return kMeshPixelShader; }

// Two triangles per grid cell, with vertices numbered row by row; an empty list means that the
// grid cannot be drawn.
std::vector<std::uint16_t> gridTriangles(std::int32_t width, std::int32_t height) {
    std::vector<std::uint16_t> indices;
    // Indices have 16 bits, so 65536 vertices (256 x 256) are the most they can address. The
    // product is taken in 64 bits so that large sizes cannot overflow before the comparison.
    if (width < 2 || height < 2 || static_cast<std::int64_t>(width) * height > 65536) return indices;
    indices.reserve(static_cast<std::size_t>(width - 1) * (height - 1) * 6);
    for (std::int32_t r = 0; r + 1 < height; ++r) {
        for (std::int32_t c = 0; c + 1 < width; ++c) {
            const auto at = [&](std::int32_t row, std::int32_t column) {
                return static_cast<std::uint16_t>(row * width + column);
            };
            // For a grid of 3 x 2 vertices the first cell gives 0, 3, 1 and 1, 3, 4, the second 1,
            // 4, 2 and 2, 4, 5: 12 indices in all.
            for (std::uint16_t index : {at(r, c), at(r + 1, c), at(r, c + 1), at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)})
                indices.push_back(index);
        }
    }
    return indices;
}

// Returns null on failure, with the reason in `error`, which must not be null. The caller passes
// the result to destroyMeshMaterial in the end.
MeshMaterial* createMeshMaterial(IDirect3DDevice9* device, std::string* error) {
    if (device == nullptr) {
        *error = "no device";
        return nullptr;
    }
    auto* material = new MeshMaterial;
    material->device = device;
    // The material keeps the device alive until it is destroyed.
    device->AddRef();
    bool ok = true;
    const HRESULT result = device->CreateVertexDeclaration(kGridElements, &material->declaration);
    if (FAILED(result)) {
        *error = "CreateVertexDeclaration failed with " + hresultText(result);
        ok = false;
    }
    // Each step runs only if those before it succeeded, so `error` keeps the message of the first
    // failure.
    ok = ok && createVertexShader(device, kMeshVertexShader, "water_mesh_vs30.asm", &material->vertexShader, error);
    ok = ok && createVertexShader(device, kDisplacedVertexShader, "water_displaced_vs30.asm",
                                  &material->displacedShader, error);
    ok = ok && createPixelShader(device, kMeshPixelShader, "water_mesh_ps30.asm", &material->pixelShader, error);
    if (!ok) {
        // Works on a half-built material, since members still null are skipped.
        destroyMeshMaterial(material);
        return nullptr;
    }
    return material;
}

void destroyMeshMaterial(MeshMaterial* material) {
    if (material == nullptr) return;
    release(material->pixelShader);
    release(material->vertexShader);
    release(material->displacedShader);
    release(material->declaration);
    // The device goes last, after the objects made from it.
    release(material->device);
    delete material;
}

void drawMeshWater(MeshMaterial& material, IDirect3DTexture9* coarse, IDirect3DTexture9* fine,
                   const WaterLook& look, const MeshView& view, const HeightGrid& grid, MeshTechnique technique) {
    drawMeshWater(material, coarse, fine, look, view, grid.vertices, grid.width, grid.height, sizeof(GridVertex),
                  technique);
}

void drawMeshWater(MeshMaterial& material, IDirect3DTexture9* coarse, IDirect3DTexture9* fine,
                   const WaterLook& look, const MeshView& view, const void* vertices, std::int32_t width,
                   std::int32_t height, std::int32_t stride, MeshTechnique technique) {
    // A stride above the size of GridVertex is allowed: vertices may carry further data after the
    // fields the declaration reads.
    if (vertices == nullptr || stride < static_cast<std::int32_t>(sizeof(GridVertex))) return;
    // The indices depend on the grid's size alone and are rebuilt when it changes. A size that
    // cannot be drawn is remembered too, with an empty list, and returns below before touching the
    // device.
    if (width != material.gridWidth || height != material.gridHeight) {
        material.indices = gridTriangles(width, height);
        material.gridWidth = width;
        material.gridHeight = height;
    }
    if (material.indices.empty()) return;

    IDirect3DDevice9* device = material.device;
    device->SetVertexDeclaration(material.declaration);
    device->SetVertexShader(technique == MeshTechnique::displaced ? material.displacedShader : material.vertexShader);
    device->SetPixelShader(material.pixelShader);
    // With the depth test off, triangles cover one another in index order, so later grid rows
    // paint over earlier ones. The states set here stay on the device after the call.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    IDirect3DTexture9* textures[2] = {coarse, fine};
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetTexture(stage, textures[stage]);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }

    // The tuned constants go to both shaders, under the same numbers.
    float tuned[kMeshTunedConstants][4];
    meshConstants(look, tuned);
    // tuned[i] belongs to the register in kMeshConstants[i], so the two must keep the same order.
    for (int i = 0; i < kMeshTunedConstants; ++i) {
        device->SetVertexShaderConstantF(static_cast<UINT>(kMeshConstants[i].reg), tuned[i], 1);
        device->SetPixelShaderConstantF(static_cast<UINT>(kMeshConstants[i].reg), tuned[i], 1);
    }
    const float eye[4] = {view.eye[0], view.eye[1], view.eye[2], 0.0f};
    const float time[4] = {view.seconds, 0.0f, 0.0f, 0.0f};
    device->SetPixelShaderConstantF(kEyeRegister, eye, 1);
    device->SetVertexShaderConstantF(kTimeRegister, time, 1);
    float matrix[4][4];
    // The device copies constants during the call, so `matrix` can be filled again for the second
    // upload. The matrices take registers 10 to 13 and 14 to 17.
    columns(view.worldViewProjection, matrix);
    device->SetVertexShaderConstantF(kWorldViewProjectionRegister, &matrix[0][0], 4);
    columns(view.world, matrix);
    device->SetVertexShaderConstantF(kWorldRegister, &matrix[0][0], 4);

    // The vertices are read from the caller's memory, so they must stay valid during this call.
    // gridTriangles has already limited width * height to 65536.
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(width * height),
                                   static_cast<UINT>(material.indices.size() / 3), material.indices.data(),
                                   D3DFMT_INDEX16, vertices, static_cast<UINT>(stride));
}

}  // namespace swell::render
