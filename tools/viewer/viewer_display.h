// The viewer's rendering: the Direct3D 9 device on the window, its reset in
// the game's order, and what a frame draws (the lit water, the two height
// tiles, the text overlay) and writes (screenshots, the textures' texels).
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <string>
#include <vector>

#include "noise/water.h"
#include "text_overlay.h"
#include "water_render.h"

namespace swell::viewer {

// "0x8876086C".
std::string hresultText(HRESULT result);

class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A HAL device on `window` with a back buffer of width x height (its
    // presentation immediate for a script, at the display's rate otherwise),
    // the renderer and the overlay; false with the reason in `error`.
    bool create(HWND window, UINT width, UINT height, bool scripted, std::string& error);

    // Reset with a back buffer of width x height. The caller releases its
    // default-pool textures before and creates them again after, as a game
    // does; every texture stage is unbound here first, since a bound texture
    // would keep its reference and refuse the Reset.
    HRESULT reset(UINT width, UINT height);
    void unbindTextures();

    IDirect3DDevice9* device() const { return device_; }
    UINT width() const { return present_.BackBufferWidth; }
    UINT height() const { return present_.BackBufferHeight; }
    const TextOverlay& overlay() const { return overlay_; }

    // One frame between BeginScene and EndScene: the water with `look`, and
    // unless `clean` the height tiles and `overlayLines`.
    void draw(const Water& water, const render::WaterLook& look, bool clean,
              const std::vector<std::string>& overlayLines);

    // The render target as a PNG through a temporary, so that a failure (a
    // full disk) leaves no file; with `replace` false an existing file stays.
    // Says what it saved.
    bool writeScreenshot(const std::string& path, bool replace, std::string& error);

private:
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS present_{};
    render::WaterRenderer* renderer_ = nullptr;
    TextOverlay overlay_;
};

// Level 0 of both textures as the device holds them, as 16-bit PNGs
// texture0.png and texture1.png in `folder`; false with the reason.
bool saveTexels(const Water& water, const std::string& folder, std::string& error);

}  // namespace swell::viewer
