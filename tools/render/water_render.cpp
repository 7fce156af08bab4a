/*
 * Paints rectangles of a Direct3D 9 render target with pixel shaders (lit water, a grey view of a
 * height texture, a blended picture) and copies the target back into memory. createWaterRenderer
 * assembles the shader texts at run time and keeps one vertex shader, one vertex declaration and
 * three pixel shaders in a WaterRenderer. Each of the three draws then takes the same path:
 * beginDraw saves the viewport and sets the shared states, setSampler binds textures, constants
 * follow, drawQuad covers the area, and the saved viewport goes back. readRenderTarget needs only
 * the device, not a renderer.
 */
#include "water_render.h"

#include <cmath>
#include <cstring>

// The assembler's declaration, as examples/ gives it to games.
#include "../../examples/d3d_assemble.h"

namespace swell::render {
namespace {

// kWaterVertexShader and kWaterPixelShader: the files of examples/, embedded
// at configure time.
#include "water_shader_sources.inc"

// Level 0 of an L16 texture as grey: c0.x = 0.5 / gain, so that a height of
// +gain is white and -gain black.
constexpr char kHeightTileShader[] = R"(ps_3_0
def c20, 3.99993896, -2.0, 0.5, 1.0
dcl_texcoord0 v0.xy
dcl_2d s0
texld r0, v0, s0
mad r0.x, r0.x, c20.x, c20.y
mul r0.x, r0.x, c0.x
add_sat r0.x, r0.x, c20.z
mov oC0.xyz, r0.x
mov oC0.w, c20.w
)";

// The texture as it is, alpha included.
constexpr char kOverlayShader[] = R"(ps_3_0
dcl_texcoord0 v0.xy
dcl_2d s0
texld r0, v0, s0
mov oC0, r0
)";

// The compiler DLLs that carry D3DAssemble, newest first.
constexpr const char* kCompilerLibraries[] = {"d3dcompiler_47.dll", "d3dcompiler_46.dll", "d3dcompiler_43.dll"};

// Its layout must agree with kVertexElements: 16 bytes of position, then 12 of texcoord, 28 in
// all, which drawQuad passes as the stride.
struct Vertex {
    float position[4];  // clip space
    float texcoord[3];  // eye ray (water) or texture coordinates (tiles)
};

// Offset 16 is the size of the four position floats; a change to Vertex must be made here too. The
// water, tile and overlay draws share this one declaration.
constexpr D3DVERTEXELEMENT9 kVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// Accepts null and leaves the pointer null, so half-built objects can be released and a second
// call on the same pointer does nothing.
template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

std::string hresultText(HRESULT result) {
    // "0x", eight digits and the terminator take 11 characters. D3DERR_INVALIDCALL, for example,
    // reads 0x8876086C.
    char text[32];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

}  // namespace

// Holds one reference to each object, the device included. The null defaults let
// destroyWaterRenderer run after a creation that stopped at any step.
struct WaterRenderer {
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9* waterShader = nullptr;
    IDirect3DPixelShader9* tileShader = nullptr;
    IDirect3DPixelShader9* overlayShader = nullptr;
};

namespace {

// Assembles `source` and creates the shader with `create` (the device's
// CreateVertexShader or CreatePixelShader, named `method` in the error).
template <typename Create>
bool createShader(const char* source, const char* what, const char* method, Create create, std::string* error) {
    std::vector<DWORD> code;
    std::string messages;
    if (!assembleShader(source, &code, &messages)) {
        *error = std::string(what) + ": " + messages;
        return false;
    }
    // No length goes with the code: a Direct3D 9 shader is a token stream that ends with its own
    // end token.
    const HRESULT result = create(code.data());
    if (FAILED(result)) {
        *error = std::string(what) + ": " + method + " failed with " + hresultText(result);
        return false;
    }
    return true;
}

}  // namespace

// Only the device call writes `shader`, so text that does not assemble leaves it untouched. On
// success the caller owns the reference.
bool createVertexShader(IDirect3DDevice9* device, const char* source, const char* what,
                        IDirect3DVertexShader9** shader, std::string* error) {
    return createShader(source, what, "CreateVertexShader",
                        [&](const DWORD* code) { return device->CreateVertexShader(code, shader); }, error);
}

bool createPixelShader(IDirect3DDevice9* device, const char* source, const char* what,
                       IDirect3DPixelShader9** shader, std::string* error) {
    return createShader(source, what, "CreatePixelShader",
                        [&](const DWORD* code) { return device->CreatePixelShader(code, shader); }, error);
}

namespace {

// Sets the states every draw of this library needs, and the area's viewport.
void beginDraw(WaterRenderer& renderer, IDirect3DPixelShader9* shader, const Area& area, D3DVIEWPORT9* saved) {
    IDirect3DDevice9* device = renderer.device;
    // Must come before SetViewport below: it is the host's viewport that the draws restore at
    // their end. The other states set here are not saved.
    device->GetViewport(saved);
    D3DVIEWPORT9 viewport = {static_cast<DWORD>(area.x), static_cast<DWORD>(area.y),
                             static_cast<DWORD>(area.width), static_cast<DWORD>(area.height), 0.0f, 1.0f};
    device->SetViewport(&viewport);
    device->SetVertexDeclaration(renderer.declaration);
    device->SetVertexShader(renderer.vertexShader);
    device->SetPixelShader(shader);
    // With depth testing and writing off, a quad covers what was drawn before it and leaves the
    // depth buffer as it was.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

// `filter` serves both minifying and magnifying. D3DTEXF_NONE as `mipFilter` turns mipmapping off,
// as the tile and overlay draws ask for.
void setSampler(IDirect3DDevice9* device, DWORD stage, IDirect3DTexture9* texture, D3DTEXTUREFILTERTYPE filter,
                D3DTEXTUREFILTERTYPE mipFilter, D3DTEXTUREADDRESS address) {
    device->SetTexture(stage, texture);
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(stage, D3DSAMP_MIPFILTER, mipFilter);
    device->SetSamplerState(stage, D3DSAMP_ADDRESSU, address);
    device->SetSamplerState(stage, D3DSAMP_ADDRESSV, address);
}

// A quad over the whole viewport. Positions move by half a pixel so that
// texel centres land on pixel centres (Direct3D 9 rasterisation rules);
// `texcoord[i]` belongs to corner i: top left, top right, bottom left,
// bottom right.
void drawQuad(IDirect3DDevice9* device, const Area& area, const float texcoord[4][3]) {
    // Clip space is 2 units across, so a pixel is 2 / width and half a pixel 1 / width: 0.0015625
    // for a width of 640, which puts the left edge at -1.0015625. Callers return early on an empty
    // area, so neither division meets zero.
    const float dx = 1.0f / static_cast<float>(area.width);
    const float dy = 1.0f / static_cast<float>(area.height);
    const float corners[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        // Clip-space y points up, so adding dy moves the quad up the picture while subtracting dx
        // moves it left.
        quad[i] = {{corners[i][0] - dx, corners[i][1] + dy, 0.5f, 1.0f},
                   {texcoord[i][0], texcoord[i][1], texcoord[i][2]}};
    }
    // The strip makes the triangles 0-1-2 and 1-2-3 from the four corners. DrawPrimitiveUP leaves
    // stream 0 unset, so a host that draws from vertex buffers has to bind its own again.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
}

// The third component is padding for the shared vertex layout; the tile and overlay shaders read
// only v0.xy.
constexpr float kFullTexture[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

}  // namespace

const char* waterVertexShaderSource() { return kWaterVertexShader; }
const char* waterPixelShaderSource() { return kWaterPixelShader; }

// Finds the DLL anew and frees it again on each call. `code` is replaced only on success and
// `error` written only on failure.
bool assembleShader(const std::string& source, std::vector<DWORD>* code, std::string* error) {
    HMODULE library = nullptr;
    D3DAssembleFn assemble = nullptr;
    for (const char* name : kCompilerLibraries) {
        library = LoadLibraryA(name);
        if (library == nullptr) continue;
        assemble = reinterpret_cast<D3DAssembleFn>(reinterpret_cast<void*>(GetProcAddress(library, "D3DAssemble")));
        if (assemble != nullptr) break;
        // A DLL that loads but lacks the export is let go before the next name is tried, so at
        // most one stays loaded after the loop.
        FreeLibrary(library);
        library = nullptr;
    }
    // Covers both no DLL loading and none having the export; `library` is null in either case, so
    // there is nothing to free.
    if (assemble == nullptr) {
        *error = "no d3dcompiler DLL with D3DAssemble (d3dcompiler_47.dll, _46 or _43) could be loaded";
        return false;
    }
    ID3DBlob* shader = nullptr;
    ID3DBlob* messages = nullptr;
    const HRESULT result = assemble(source.data(), source.size(), "shader", nullptr, nullptr, 0, &shader, &messages);
    bool ok = SUCCEEDED(result) && shader != nullptr && shader->GetBufferSize() >= sizeof(DWORD);
    if (ok) {
        const auto* words = static_cast<const DWORD*>(shader->GetBufferPointer());
        // The blob's size is in bytes: 404 bytes become 101 words.
        code->assign(words, words + shader->GetBufferSize() / sizeof(DWORD));
    } else {
        *error = "D3DAssemble failed with " + hresultText(result);
        if (messages != nullptr && messages->GetBufferSize() > 0) {
            *error += ": ";
            error->append(static_cast<const char*>(messages->GetBufferPointer()), messages->GetBufferSize());
            while (!error->empty() && (error->back() == '\0' || error->back() == '\n')) error->pop_back();
        }
    }
    // The blobs' code lives in the DLL, so they must be released before FreeLibrary. The caller's
    // copy was taken above.
    release(shader);
    release(messages);
    FreeLibrary(library);
    return ok;
}

WaterRenderer* createWaterRenderer(IDirect3DDevice9* device, std::string* error) {
    if (device == nullptr) {
        *error = "no device";
        return nullptr;
    }
    auto* renderer = new WaterRenderer;
    renderer->device = device;
    // Paired with the release of `device` in destroyWaterRenderer, which also runs when creation
    // fails below.
    device->AddRef();

    bool ok = true;
    const HRESULT result = device->CreateVertexDeclaration(kVertexElements, &renderer->declaration);
    if (FAILED(result)) {
        *error = "CreateVertexDeclaration failed with " + hresultText(result);
        ok = false;
    }
    // The && chain stops at the first failure, so later steps are skipped and `error` keeps the
    // first reason.
    ok = ok && createVertexShader(device, kWaterVertexShader, "water_vs30.asm", &renderer->vertexShader, error);
    ok = ok && createPixelShader(device, kWaterPixelShader, "water_ps30.asm", &renderer->waterShader, error);
    ok = ok && createPixelShader(device, kHeightTileShader, "height tile shader", &renderer->tileShader, error);
    ok = ok && createPixelShader(device, kOverlayShader, "overlay shader", &renderer->overlayShader, error);
    if (!ok) {
        destroyWaterRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

// Accepts null and a partly created renderer. The device reference goes last, after the objects
// made from it.
void destroyWaterRenderer(WaterRenderer* renderer) {
    if (renderer == nullptr) return;
    release(renderer->overlayShader);
    release(renderer->tileShader);
    release(renderer->waterShader);
    release(renderer->vertexShader);
    release(renderer->declaration);
    release(renderer->device);
    delete renderer;
}

void drawWater(WaterRenderer& renderer, IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const WaterLook& look,
               const Area& area) {
    // Returns before any state changes; drawQuad would otherwise divide by zero on an empty area.
    if (area.width <= 0 || area.height <= 0) return;
    IDirect3DDevice9* device = renderer.device;
    D3DVIEWPORT9 saved;
    beginDraw(renderer, renderer.waterShader, area, &saved);
    setSampler(device, 0, coarse, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP);
    setSampler(device, 1, fine, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP);
    float constants[6][4];
    swell::waterConstants(look, constants);
    // The rows lie contiguously, so one call loads c0 to c5.
    device->SetPixelShaderConstantF(0, &constants[0][0], 6);

    // The eye rays through the four corners; the interpolated ray of a pixel
    // is then the ray through that pixel.
    float rays[4][3];
    swell::cornerRays(look, area.width, area.height, rays);
    drawQuad(device, area, rays);
    device->SetViewport(&saved);
}

void drawHeightTile(WaterRenderer& renderer, IDirect3DTexture9* heights, const Area& area, float gain) {
    if (area.width <= 0 || area.height <= 0) return;
    IDirect3DDevice9* device = renderer.device;
    D3DVIEWPORT9 saved;
    beginDraw(renderer, renderer.tileShader, area, &saved);
    setSampler(device, 0, heights, D3DTEXF_POINT, D3DTEXF_NONE, D3DTADDRESS_CLAMP);
    // With gain 2 the constant is 0.25: height 2 gives 2 x 0.25 + 0.5 = 1, height -2 gives 0. A
    // gain of zero or less takes 0.5, the same as gain 1.
    const float constant[4] = {gain > 0.0f ? 0.5f / gain : 0.5f, 0.0f, 0.0f, 0.0f};
    device->SetPixelShaderConstantF(0, constant, 1);
    drawQuad(device, area, kFullTexture);
    device->SetViewport(&saved);
}

void drawOverlay(WaterRenderer& renderer, IDirect3DTexture9* image, const Area& area) {
    if (area.width <= 0 || area.height <= 0) return;
    IDirect3DDevice9* device = renderer.device;
    D3DVIEWPORT9 saved;
    beginDraw(renderer, renderer.overlayShader, area, &saved);
    setSampler(device, 0, image, D3DTEXF_POINT, D3DTEXF_NONE, D3DTADDRESS_CLAMP);
    // Has to follow beginDraw, which switches blending off. A texel of alpha 0.25 then keeps three
    // quarters of the colour beneath it.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Texel for pixel from the top left corner: an area smaller than the
    // texture shows a part of it.
    D3DSURFACE_DESC desc{};
    // A null image leaves the zeroed sizes, and u and v fall back to 1.
    if (image != nullptr) image->GetLevelDesc(0, &desc);
    // An area 100 wide on a texture 256 wide gives u = 100 / 256, so pixel 10 samples at 10.5 /
    // 256, the centre of texel 10. An area wider than the texture gives u above 1, and clamp
    // addressing repeats the edge column.
    const float u = desc.Width > 0 ? static_cast<float>(area.width) / static_cast<float>(desc.Width) : 1.0f;
    const float v = desc.Height > 0 ? static_cast<float>(area.height) / static_cast<float>(desc.Height) : 1.0f;
    const float texcoord[4][3] = {{0, 0, 0}, {u, 0, 0}, {0, v, 0}, {u, v, 0}};
    drawQuad(device, area, texcoord);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetViewport(&saved);
}

bool readRenderTarget(IDirect3DDevice9* device, Image* image, std::string* error) {
    IDirect3DSurface9* target = nullptr;
    // Adds a reference to the surface, so each way out after this succeeds has to release
    // `target`.
    HRESULT result = device->GetRenderTarget(0, &target);
    if (FAILED(result)) {
        *error = "GetRenderTarget failed with " + hresultText(result);
        return false;
    }
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    // GetRenderTargetData does not take a multisampled source, and the loop below relies on four
    // bytes per pixel with blue first.
    if ((desc.Format != D3DFMT_X8R8G8B8 && desc.Format != D3DFMT_A8R8G8B8) ||
        desc.MultiSampleType != D3DMULTISAMPLE_NONE) {
        *error = "the render target is not a plain 32-bit RGB surface (format " +
                 std::to_string(static_cast<int>(desc.Format)) + ")";
        release(target);
        return false;
    }
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData requires a system-memory surface of the target's own size and format.
    result = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                 nullptr);
    // Each step runs only if the one before succeeded, so `result` ends as the first failure and
    // `image` is written only when the lock holds.
    if (SUCCEEDED(result)) result = device->GetRenderTargetData(target, copy);
    D3DLOCKED_RECT rect{};
    if (SUCCEEDED(result)) result = copy->LockRect(&rect, nullptr, D3DLOCK_READONLY);
    const bool ok = SUCCEEDED(result);
    if (ok) {
        image->width = static_cast<int>(desc.Width);
        image->height = static_cast<int>(desc.Height);
        image->pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height * 3);
        std::uint8_t* out = image->pixels.data();
        for (UINT y = 0; y < desc.Height; ++y) {
            // Rows start Pitch bytes apart, which may be more than 4 x width; the output has no
            // such padding.
            const auto* row = static_cast<const std::uint8_t*>(rect.pBits) + static_cast<std::ptrdiff_t>(y) * rect.Pitch;
            for (UINT x = 0; x < desc.Width; ++x) {
                // B, G, R, X in memory.
                *out++ = row[4 * x + 2];
                *out++ = row[4 * x + 1];
                *out++ = row[4 * x + 0];
            }
        }
        copy->UnlockRect();
    } else {
        *error = "reading the render target back failed with " + hresultText(result);
    }
    // `copy` is still null if its creation failed, which release accepts.
    release(copy);
    release(target);
    return ok;
}

}  // namespace swell::render
