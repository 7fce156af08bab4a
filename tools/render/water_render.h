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

#include "params/parameter_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace swell::render {

// What the water looks like. The sun, glint and colour defaults are those of
// the plug-in's parameter table; the rest is the look of this renderer.
struct WaterLook {
    float sunVertical = 1.09f;    // the sun's angle from the zenith, radians
    float sunHorizontal = 1.38f;  // its azimuth about the up axis, from +x towards +z, radians
    float sunShininess = 84.0f;   // exponent of the glint
    float sunStrength = 12.0f;    // factor of the glint
    float waterColour[3] = {0.17f, 0.27f, 0.26f};

    float eyeHeight = 7.0f;        // world units above the water
    float eyePitch = -0.16f;       // radians; negative looks down
    float fieldOfView = 1.0f;      // vertical, radians
    float farDistance = 600.0f;    // water beyond this is drawn as horizon haze
    float noiseScale = 0.38f;      // map cells per world unit, as the height query reads it
    float noiseStrength = 0.9f;    // world units per noise unit
    float relief = 6.0f;          // exaggeration of the slopes for the lighting
    float skyHorizon[3] = {0.72f, 0.80f, 0.86f};
    float skyZenith[3] = {0.25f, 0.42f, 0.66f};
    float fresnelF0 = 0.02f;       // reflectance looking straight down
    float ambient = 0.45f;         // share of the body colour that needs no sun
};

// The look of the table's tuning: its sun, glint, water colour, projector
// elevation (as the eye's height) and noise scale and strength; the rest is
// the renderer's own.
WaterLook lookFromTable(const ParameterTable& table);

// A rectangle of the render target in pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// An image of 8-bit R, G, B triples, row by row, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The shader sources built into the library (the files of examples/).
const char* waterVertexShaderSource();
const char* waterPixelShaderSource();

// Assembles shader assembly text with d3dcompiler_47's D3DAssemble (loaded at
// run time). False with the assembler's messages in `error` on failure.
bool assembleShader(const std::string& source, std::vector<DWORD>* code, std::string* error);

struct WaterRenderer;

// Assembles the water shader and the tool shaders and creates them and a
// vertex declaration on `device`. Null, with the reason in `error`, on failure.
// The renderer keeps a reference to the device until it is destroyed.
WaterRenderer* createWaterRenderer(IDirect3DDevice9* device, std::string* error);
void destroyWaterRenderer(WaterRenderer* renderer);

// Draws the water into `area` of the current render target, seen from
// `look.eyeHeight` above the plane and facing the sun's azimuth: texture 0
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

// Writes `image` as an 8-bit RGB PNG file.
bool writePng(const Image& image, const std::string& path, std::string* error);

}  // namespace swell::render
