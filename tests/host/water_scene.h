// The engine's drawing of the water: each frame it clears the back buffer,
// draws the plane with the textures its bitmaps hold (swell_water_render,
// the assembly shaders of examples/) lit by the parameter table's defaults,
// reads the back buffer back and presents it.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>

#include "common/water_look.h"
#include "mesh/height_grid.h"
#include "render_stats.h"

namespace swell::render {
struct WaterRenderer;
struct MeshMaterial;
struct MeshView;
}

namespace swell::host {

// A small object riding the water: a flat board `width` world units wide and
// `height` tall, standing on `base` along the unit vector `up`, facing the
// camera as far as its tilt lets it; drawn in pure magenta (255, 0, 255).
struct Rider {
    float base[3];
    float up[3];
    float width;
    float height;
};

class WaterScene {
public:
    WaterScene() = default;
    ~WaterScene();
    WaterScene(const WaterScene&) = delete;
    WaterScene& operator=(const WaterScene&) = delete;

    // Assembles the shaders (the full-screen water and the mesh material) and
    // creates them on `device`; they survive the device's Reset. False with
    // the reason in `error`.
    bool create(IDirect3DDevice9* device, std::string& error);

    // One frame of `width` x `height` (the back buffer's size) from texture 0
    // (`coarse`, octaves 0 to 3) and texture 1 (`fine`, octaves 4 to 7), null
    // for a bitmap without a texture. The textures are unbound again before
    // it returns, so a later release of them frees them. False with the
    // reason in `error`.
    bool drawFrame(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height, RgbImage& frame,
                   std::string& error);

    // A frame of the mesh material instead (examples/water_mesh.fx): `grid`
    // drawn from `view` with `look`, read back and presented.
    bool drawMeshFrame(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const WaterLook& look,
                       const render::MeshView& view, const HeightGrid& grid, RgbImage& frame, std::string& error);

    // A frame of the mesh material's displaced technique on `vertices` (a
    // grid as NoiseGrid fills it: `columns` x `rows`, `stride` bytes apart),
    // with `rider` drawn over it when given, read back and presented.
    bool drawDisplacedFrame(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const WaterLook& look,
                            const render::MeshView& view, const void* vertices, std::int32_t columns,
                            std::int32_t rows, std::int32_t stride, const Rider* rider, RgbImage& frame,
                            std::string& error);

    // The same frame as an engine draws it, presented without being read back.
    bool drawAndPresent(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height,
                        std::string& error);

private:
    bool draw(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, int width, int height, std::string& error);
    bool beginFrame(std::string& error);
    bool present(std::string& error);

    IDirect3DDevice9* device_ = nullptr;
    render::WaterRenderer* renderer_ = nullptr;
    render::MeshMaterial* mesh_ = nullptr;
    IDirect3DVertexShader9* riderVertexShader_ = nullptr;
    IDirect3DPixelShader9* riderPixelShader_ = nullptr;
};

}  // namespace swell::host
