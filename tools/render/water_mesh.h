// The mesh water material of examples/ (water_mesh.fx, whose shaders are the
// assembly twins water_mesh_vs30.asm and water_mesh_ps30.asm) drawn on a
// Direct3D 9 device: a height-field grid lit by the plug-in's two textures and
// the look, drifting with the look's wind.
//
// Like the full-screen renderer, the material owns no textures and no
// default-pool resources (shaders and a vertex declaration only), so it
// survives a device Reset.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/water_look.h"
#include "mesh/height_grid.h"

namespace swell::render {

// The shader sources built into the library (the files of examples/).
const char* meshVertexShaderSource();
const char* displacedVertexShaderSource();
const char* meshPixelShaderSource();

// The material's two techniques: a flat grid in the plane y = 0 (`water`),
// or a grid displaced onto the water's heights with its normals (NoiseGrid's,
// `displaced`).
enum class MeshTechnique { flat, displaced };

// Where the mesh is and who looks at it: the game's per-frame constants.
struct MeshView {
    // Row-vector matrices as a D3DMATRIX holds them: clip = (x, y, z, 1) x
    // worldViewProjection, and the same for world. The material loads their
    // columns into c10 to c13 and c14 to c17.
    float worldViewProjection[4][4];
    float world[4][4];
    float eye[3];        // the camera's position in world units
    float seconds = 0;   // the material's time: the drift is the wind's speed times it
};

// The full-screen renderer's camera (drawWater's: look.eyeHeight above
// eyePlace, facing look.eyeYaw, looking down at the focus, look.fieldOfView
// high) as a mesh view of a `width` x `height` picture, with the world matrix
// the identity and the near and far planes at 0.05 and 2 x look.farDistance.
// Like drawWater it moves the picture by half a pixel, so that the two draw
// the same water at the same pixels.
MeshView lookCamera(const WaterLook& look, int width, int height);

struct MeshMaterial;

// Assembles the two shaders and creates them and a vertex declaration for
// swell::GridVertex on `device`. Null, with the reason in `error`, on failure.
MeshMaterial* createMeshMaterial(IDirect3DDevice9* device, std::string* error);
void destroyMeshMaterial(MeshMaterial* material);

// Draws the grid's triangles with the material's technique: texture 0 (`coarse`) on
// sampler 0, texture 1 (`fine`) on sampler 1, wrap, linear, mip linear; the
// look's constants c1 to c6 (meshConstants), the view's c0, c7 and the
// matrices. Call between BeginScene and EndScene. Changes the shaders, the
// vertex declaration, textures and sampler states 0 and 1, and the render
// states Z enable, Z write, cull mode, alpha blend and alpha test.
void drawMeshWater(MeshMaterial& material, IDirect3DTexture9* coarse, IDirect3DTexture9* fine,
                   const WaterLook& look, const MeshView& view, const HeightGrid& grid,
                   MeshTechnique technique = MeshTechnique::flat);

// The same with the vertices of a caller's array (count = width x height,
// GridVertex's layout, `stride` bytes apart), as NoiseGrid fills one.
void drawMeshWater(MeshMaterial& material, IDirect3DTexture9* coarse, IDirect3DTexture9* fine,
                   const WaterLook& look, const MeshView& view, const void* vertices, std::int32_t width,
                   std::int32_t height, std::int32_t stride, MeshTechnique technique);

// The triangle list of a grid of width x height vertices, two triangles per
// cell, row by row (empty for a side below 2 or more than 65536 vertices).
std::vector<std::uint16_t> gridTriangles(std::int32_t width, std::int32_t height);

}  // namespace swell::render
