/*
 * Brings up Direct3D in a chain, each step needing the one before: the interface, the device, the
 * water renderer, the text overlay. present_, filled in create, is used again by reset and is also
 * where draw gets the picture's size. draw ends the scene but does not present it, so a screenshot
 * has to be taken between draw and Present, after which the discard swap effect leaves the back
 * buffer undefined. saveTexels stands apart from Display and reads the water's own textures.
 */
#include "viewer_display.h"

#include <algorithm>
#include <cstdio>

#include "common/png_writer.h"
#include "common/texture_readback.h"

namespace swell::viewer {
namespace {

constexpr int kOverlayWidth = 760;
constexpr int kOverlayHeight = 152;  // room for the cost and the key hints wrapped at small widths
constexpr int kTileMaxSide = 128;
constexpr int kMargin = 8;

// The largest height in a packed map, at least one step: the tiles are
// stretched to it so that the quiet fine octaves show too.
float heightRange(const Water& water, int map) {
    std::int32_t largest = 1;
    for (const auto& row : water.packedMap(map))
        for (std::int32_t h : row) largest = std::max(largest, h < 0 ? (h == INT32_MIN ? INT32_MAX : -h) : h);
    return static_cast<float>(largest) / static_cast<float>(kOne);
}

}  // namespace

std::string hresultText(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

Display::~Display() {
    // Released by hand because the member's own destructor runs only after this body, when the
    // device reference has already been given up.
    overlay_.release();
    if (renderer_ != nullptr) render::destroyWaterRenderer(renderer_);
    if (device_ != nullptr) device_->Release();
    if (d3d_ != nullptr) d3d_->Release();
}

bool Display::create(HWND window, UINT width, UINT height, bool scripted, std::string& error) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d_ == nullptr) {
        error = "Direct3DCreate9 failed: no Direct3D 9";
        return false;
    }
    present_.Windowed = TRUE;
    present_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present_.BackBufferFormat = D3DFMT_X8R8G8B8;
    present_.BackBufferCount = 1;
    present_.hDeviceWindow = window;
    present_.PresentationInterval = scripted ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;
    present_.BackBufferWidth = width;
    present_.BackBufferHeight = height;

    HRESULT result = D3DERR_NOTAVAILABLE;
    // Hardware vertex processing is tried first and software is the fallback. If both fail, result
    // holds the second error, which the message reports.
    for (DWORD vertexProcessing : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        result = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, vertexProcessing, &present_, &device_);
        if (SUCCEEDED(result)) break;
    }
    if (FAILED(result)) {
        error = "CreateDevice failed with " + hresultText(result) + " (a HAL device with a window is needed)";
        device_ = nullptr;
        return false;
    }
    std::string* why = &error;
    renderer_ = render::createWaterRenderer(device_, why);
    // The overlay is tried only once the renderer exists. Whatever was made before a failure stays
    // in the members for the destructor to release.
    return renderer_ != nullptr && overlay_.create(device_, kOverlayWidth, kOverlayHeight, why);
}

void Display::unbindTextures() {
    for (DWORD stage = 0; stage < 8; ++stage) device_->SetTexture(stage, nullptr);
}

// Calls Reset only: the caller runs unbindTextures and releases its default-pool textures
// beforehand. All other presentation settings stay as create chose them.
HRESULT Display::reset(UINT width, UINT height) {
    present_.BackBufferWidth = width;
    present_.BackBufferHeight = height;
    return device_->Reset(&present_);
}

void Display::draw(const Water& water, const render::WaterLook& look, bool clean,
                   const std::vector<std::string>& overlayLines) {
    const int w = static_cast<int>(width());
    const int h = static_cast<int>(height());
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    if (FAILED(device_->BeginScene())) return;

    render::drawWater(*renderer_, water.texture(0), water.texture(1), look, {0, 0, w, h});
    // The tiles shrink with the picture: 1280x720 gives min(128, 180, 213) = 128, and 320x240
    // gives min(128, 60, 53) = 53. Below 8 pixels they are left out.
    const int side = std::min({kTileMaxSide, h / 4, w / 6});
    if (side >= 8 && !clean) {
        for (int i = 0; i < kTextureCount; ++i) {
            // Counts back from the right edge so that the last tile ends one margin short of it.
            // With two tiles of 128 in a width of 1280 they start at 1008 and 1144, and the second
            // ends at 1272.
            const render::Area tile = {w - (kTextureCount - i) * (side + kMargin), h - side - kMargin, side, side};
            render::drawHeightTile(*renderer_, water.texture(i), tile, heightRange(water, i));
        }
    }
    if (!clean) {
        overlay_.setLines(overlayLines);
        render::drawOverlay(*renderer_, overlay_.texture(),
                            {0, 0, std::min(overlay_.width(), w), std::min(overlay_.height(), h)});
    }
    device_->EndScene();
}

bool Display::writeScreenshot(const std::string& path, bool replace, std::string& error) {
    render::Image image;
    // The file is written only after a successful read, and whichever step fails leaves its reason
    // in error.
    if (!render::readRenderTarget(device_, &image, &error) || !png::writePng(path, image, error, replace)) return false;
    std::printf("saved %s (%dx%d)\n", path.c_str(), image.width, image.height);
    std::fflush(stdout);
    return true;
}

bool saveTexels(const Water& water, const std::string& folder, std::string& error) {
    // The result is ignored because the call also fails when the folder already exists. A folder
    // that is really missing shows up when the PNG is written.
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int t = 0; t < kTextureCount; ++t) {
        Grey16Image image;
        if (!readTextureLevel(water.texture(t), 0, image)) {
            error = "texture " + std::to_string(t) + " could not be read";
            return false;
        }
        const std::string path = folder + "/texture" + std::to_string(t) + ".png";
        // Stops at the first failure; a file saved for an earlier texture stays.
        if (!png::writePng(path, image, error)) return false;
        std::printf("saved %s (%dx%d texels)\n", path.c_str(), image.width, image.height);
    }
    std::fflush(stdout);
    return true;
}

}  // namespace swell::viewer
