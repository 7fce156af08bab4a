// swell_water_render: draws the plug-in's two noise textures as lit water on a
// Direct3D 9 device, and reads what was drawn back into memory.
//
// The shaders are the assembly forms in examples/ (water_vs30.asm and
// water_ps30.asm, twins of examples/water.hlsl), built into the library and
// assembled at run time with D3DAssemble from d3dcompiler_47.dll. The library
// owns no textures and no default-pool resources: the shaders and the vertex
// declaration it creates survive a device Reset, so a host keeps one renderer
// for the device's whole life and passes in whatever textures it has.
#pragma once

#include <d3d9.h>

#include "common/image.h"
#include "common/water_look.h"

#include <cstdint>
#include <string>
#include <vector>

namespace swell::render {

// The look (common/water_look.h), shared with swell-preview.
using swell::WaterLook;
using swell::lookFromTable;

// A rectangle of the render target in pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The render target read back: swell's RGB image (common/image.h).
using Image = swell::RgbImage;

// The shader sources built into the library (the files of examples/).
const char* waterVertexShaderSource();
const char* waterPixelShaderSource();

// Assembles shader assembly text with d3dcompiler_47's D3DAssemble (loaded at
// run time). False with the assembler's messages in `error` on failure.
bool assembleShader(const std::string& source, std::vector<DWORD>* code, std::string* error);

// Assembles `source` and creates the shader on `device`. False, with the
// reason prefixed by `what` (the shader's file name) in `error`, on failure.
bool createVertexShader(IDirect3DDevice9* device, const char* source, const char* what,
                        IDirect3DVertexShader9** shader, std::string* error);
bool createPixelShader(IDirect3DDevice9* device, const char* source, const char* what,
                       IDirect3DPixelShader9** shader, std::string* error);

struct WaterRenderer;

// Assembles the water shader and the tool shaders and creates them and a
// vertex declaration on `device`. Null, with the reason in `error`, on failure.
// The renderer keeps a reference to the device until it is destroyed.
WaterRenderer* createWaterRenderer(IDirect3DDevice9* device, std::string* error);
void destroyWaterRenderer(WaterRenderer* renderer);

// Draws the water into `area` of the current render target, seen from
// `look.eyeHeight` above the plane at eyePlace and facing `look.eyeYaw`: texture 0
// (`coarse`, octaves 0 to 3) on sampler 0, texture 1 (`fine`, octaves 4 to 7)
// on sampler 1, both with linear filtering, linear mipmaps and wrap
// addressing. A null texture samples as height -2 (flat). Call between
// BeginScene and EndScene. Changes the shaders, the vertex declaration, the
// pixel shader constants c0 to c5, textures and sampler states 0 and 1, and
// the render states Z enable, Z write, cull mode, alpha blend and alpha test;
// the viewport is restored.
void drawWater(WaterRenderer& renderer, IDirect3DTexture9* coarse, IDirect3DTexture9* fine,
               const WaterLook& look, const Area& area);

// Draws an L16 noise texture into `area` as grey: mid grey is height 0, and
// `gain` is the height that reaches white (1 when it is not positive). Point-sampled level 0, so each
// texel shows as it is. Same state changes as drawWater (constant c0 only).
void drawHeightTile(WaterRenderer& renderer, IDirect3DTexture9* heights, const Area& area, float gain);

// Blends an A8R8G8B8 texture over `area` by its alpha, texel for pixel from
// the texture's top left corner (an area smaller than the texture shows a
// part of it). Same state changes as drawWater, and leaves alpha blending off.
void drawOverlay(WaterRenderer& renderer, IDirect3DTexture9* image, const Area& area);

// Copies render target 0 (X8R8G8B8 or A8R8G8B8, not multisampled) into
// `image` through a system-memory surface. Call outside BeginScene/EndScene.
bool readRenderTarget(IDirect3DDevice9* device, Image* image, std::string* error);

}  // namespace swell::render
