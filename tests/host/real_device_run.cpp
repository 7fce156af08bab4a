// The DLL on a real Direct3D 9 device: the textures it creates are read back,
// every level, and compared with the library linked into the host; then the
// device goes through a reset as an engine does it (reset_noise, the device's
// own Reset, recreate_noise, hand-over) and the comparison runs again. Last
// the engine replaces the device: the old one is destroyed, a new one made,
// and the DLL must move its textures to it; then the DLL is unloaded with its
// textures alive, and the device must still reset.
//
// With the render option the host also draws as an engine does, with the
// textures the bitmap records hold: lit water after the warm-up, over a few
// frames of the animation, while the textures are gone during the reset, and
// after the reset. Each frame is read back from the back buffer and checked:
// waves (not a flat plane) that move from frame to frame.
#include <windows.h>
#include <d3d9.h>
#include <float.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <vector>

#include "host_runs.h"
#include "common/atomic_file.h"
#include "params/parameter_description.h"
#include "common/png_writer.h"
#include "common/texture_readback.h"
#include "render_stats.h"
#if SWELL_HOST_RENDER
#include "lock_timer.h"
#include "water_mesh.h"
#include "water_scene.h"
#endif

namespace swell::host {
namespace {

using png::encodeGrey16;
using png::encodeGrey8;
using png::encodeRgb8;

constexpr int kFullChain = 8;
constexpr std::uint32_t kStartMs = 0xFFFFFFFFu - 2000u;  // passes 2^32 during the warm-up
constexpr int kWarmUpFrames = 600;      // ten seconds: the smoothed step settles
constexpr int kCompareEvery = 25;
constexpr int kAnimationFrames = 8;
constexpr int kUpdatesPerAnimationFrame = 6;  // 100 ms at 60 Hz
constexpr UINT kBackBufferWidth = 640;
constexpr UINT kBackBufferHeight = 360;

// The rendered frames: four, one round of the frame pattern (433 ms) apart.
constexpr int kRenderFrames = 4;
constexpr int kUpdatesPerRenderFrame = 12;
// The checks look at the water well below the horizon (which the renderer's
// eye puts at about 35 % of the height).
constexpr double kWaterTop = 0.45;
// Detail: grey values less their 7 x 7 mean. The lit waves here reach a
// variance of 100 to 160; the plane drawn without textures gives 0.
constexpr int kDetailRadius = 3;
constexpr double kMinDetailVariance = 20.0;
// A pixel has moved when a channel changes by more than this; about 60 % of
// the water moves between two rendered frames.
constexpr int kChangeTolerance = 4;
constexpr double kMinChangedShare = 0.3;

// The mesh material's frames: a grid in the plane y = 0 seen from straight
// above through an orthographic projection, kMeshPixelsPerUnit pixels to the
// world unit, world +x to the right and +z up on the screen. The wind blows
// at kMeshWindSpeed for kMeshDriftSeconds between two frames of the same
// textures, so the picture moves by kMeshDriftPixels along its direction;
// the shift is looked for within kMeshMaxShift pixels in the middle of the
// frame.
constexpr float kMeshPixelsPerUnit = 16.0f;
constexpr std::int32_t kMeshGridColumns = 65, kMeshGridRows = 41;
constexpr float kMeshWindSpeed = 0.5f;
constexpr float kMeshDriftSeconds = 1.0f;
constexpr int kMeshDriftPixels = 8;  // speed x seconds x pixels per unit
constexpr int kMeshMaxShift = 12;
constexpr double kMaxShiftedDifference = 1.0;  // mean grey difference once shifted back
// The mesh through the full-screen camera against the full-screen water:
// the most mean grey difference (of 255) below the horizon.
constexpr double kMaxMeshDifference = 3.0;

template <typename T>
void releaseCom(T*& p) {
    if (p != nullptr) p->Release();
    p = nullptr;
}

struct DeviceChoice {
    D3DDEVTYPE type;
    DWORD flags;
    const char* name;
};

class RealDeviceRun {
public:
    // The tools' default arguments (kToolDefaults), so that the
    // demo shows the water the preview and the viewer show. Every texel is
    // compared with the library in the host; the recording run pins that
    // library to the golden texels.
    RealDeviceRun(const HostOptions& options)
        : options_(options),
          args_(kToolDefaults) {}

    ~RealDeviceRun() {
#if SWELL_HOST_RENDER
        scene_.reset();
#endif
        releaseCom(device_);
        releaseCom(d3d_);
        if (window_ != nullptr) DestroyWindow(window_);
    }

    int run() {
        if (!prepareOutput()) return 2;
        if (!createDevice()) return 2;
        if (options_.render && !createScene()) return 2;
        EngineBlock::device = device_;
        EngineBlock block;
        if (!bindPlugin(library_, block, checks_)) return 2;

        ScriptedClock::now = kStartMs;
        library_.deviceInit();
        checks_.expect(EngineBlock::drawBeginCalls == 1, "NoiseDeviceinit should call draw_begin once");
        test::callNoiseinit(library_.init, args_);
        reference_ = std::make_unique<Reference>(args_);
        if (!handOver("after Noiseinit")) return finish();

        // Time 0, then the animation runs.
        for (int f = 0; f < 2; ++f) step(0);
        compare("at time 0");
        printFirstTexels("texture 0 level 0 row 0 at time 0", read(0));
        printFirstTexels("texture 1 level 0 row 0 at time 0", read(1));
        printFirstHeights("packed map 0 row 0 at time 0 (library in the host)", reference_->generator(), 0);
        printFirstHeights("packed map 1 row 0 at time 0 (library in the host)", reference_->generator(), 1);

        for (int f = 0; f < kWarmUpFrames; ++f) {
            step(frameDelta(f));
            if (f % kCompareEvery == 0) compare("warm-up frame " + std::to_string(f));
        }
        compare("after the warm-up");
        if (!options_.outDir.empty()) writeImages();
        if (options_.render) {
            renderAnimation();
            renderMesh();
        }

        deviceReset();
        for (int f = 0; f < 60; ++f) {
            step(frameDelta(f));
            if (f % 10 == 0) compare("frame " + std::to_string(f) + " after the reset");
        }
        compare("after the reset");
        if (options_.render) renderAfterReset();
        if (options_.timedFrames > 0) timeUpdates();
        printFirstTexels("texture 0 level 0 row 0 at the end", read(0));
        printFirstTexels("texture 1 level 0 row 0 at the end", read(1));
        replaceDevice();
        unloadWithLiveTextures();
        return finish();
    }

private:
    int finish() {
        std::printf("%d read-backs compared on the real device\n", comparisons_);
        return checks_.verdict("real-device run", "every texel of every level as expected");
    }

    bool createDevice() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "swell-host";
        RegisterClassA(&wc);
        window_ = CreateWindowA("swell-host", "swell-host", WS_OVERLAPPEDWINDOW, 0, 0, kBackBufferWidth,
                                kBackBufferHeight, nullptr, nullptr, wc.hInstance, nullptr);
        if (window_ == nullptr) {
            checks_.fail("cannot create a window (error " + std::to_string(GetLastError()) + "); is DISPLAY set?");
            return false;
        }
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        if (d3d_ == nullptr) {
            checks_.fail("Direct3DCreate9 failed");
            return false;
        }
        D3DADAPTER_IDENTIFIER9 id{};
        if (SUCCEEDED(d3d_->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &id)))
            std::printf("adapter: %s (%s)\n", id.Description, id.Driver);
        return makeDevice();
    }

    // A device on the window, in the first way the adapter accepts.
    bool makeDevice() {

        // As a game asks for it, then what a software renderer may still give.
        const DeviceChoice choices[] = {
            {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, "HAL, software vertex processing"},
            {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, "HAL, hardware vertex processing"},
            {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING, "HAL, mixed vertex processing"},
            {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING, "reference rasteriser"},
        };
        for (const DeviceChoice& c : choices) {
            presentation_ = D3DPRESENT_PARAMETERS{};
            presentation_.Windowed = TRUE;
            presentation_.SwapEffect = D3DSWAPEFFECT_DISCARD;
            presentation_.BackBufferFormat = D3DFMT_UNKNOWN;
            presentation_.BackBufferWidth = kBackBufferWidth;
            presentation_.BackBufferHeight = kBackBufferHeight;
            presentation_.hDeviceWindow = window_;
            const HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, c.type, window_, c.flags, &presentation_, &device_);
            if (SUCCEEDED(hr) && device_ != nullptr) {
                std::printf("device: %s\n", c.name);
                // Direct3D 9 puts the x87 unit into single precision unless told
                // to preserve it; the DLL's results must not depend on that.
                const unsigned precision = _controlfp(0, 0) & _MCW_PC;
                std::printf("x87 precision after CreateDevice: %s\n", precision == _PC_24   ? "24 bits"
                                                                     : precision == _PC_53 ? "53 bits"
                                                                                           : "64 bits");
                D3DDISPLAYMODE mode{};
                d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
                const HRESULT l16 = d3d_->CheckDeviceFormat(D3DADAPTER_DEFAULT, c.type, mode.Format, D3DUSAGE_DYNAMIC,
                                                            D3DRTYPE_TEXTURE, D3DFMT_L16);
                std::printf("dynamic L16 textures: %s\n", SUCCEEDED(l16) ? "supported" : "not reported as supported");
                return true;
            }
            std::printf("CreateDevice (%s) failed: 0x%08lx\n", c.name, static_cast<unsigned long>(hr));
        }
        checks_.fail("no Direct3D 9 device could be created");
        return false;
    }

    bool handOver(const std::string& when) {
        BitmapRecord above, under;
        library_.toNoise(above.bytes);
        library_.toNoiseUnder(under.bytes);
        checks_.expect(above.onlyTextureWordWritten() && under.onlyTextureWordWritten(),
                       "the hand-over " + when + " wrote outside the texture word");
        textures_[0] = above.texture();
        textures_[1] = under.texture();
        bool ok = true;
        for (int i = 0; i < 2; ++i) {
            IDirect3DTexture9* t = textures_[i];
            if (!checks_.expect(t != nullptr, "texture " + std::to_string(i) + " " + when + " is null")) {
                ok = false;
                continue;
            }
            D3DSURFACE_DESC desc{};
            t->GetLevelDesc(0, &desc);
            checks_.expect(t->GetLevelCount() == kFullChain, "texture " + std::to_string(i) + " has " +
                                                                 std::to_string(t->GetLevelCount()) + " levels");
            checks_.expect(desc.Width == 128 && desc.Height == 128 && desc.Format == D3DFMT_L16 &&
                               desc.Pool == D3DPOOL_DEFAULT && (desc.Usage & D3DUSAGE_DYNAMIC) != 0,
                           "texture " + std::to_string(i) + " " + when + " is not a dynamic 128x128 L16 texture " +
                               "in the default pool");
        }
        checks_.expect(textures_[0] != textures_[1], "both bitmaps got the same texture " + when);
        return ok;
    }

    // One frame: the clock moves on, the DLL and the reference update.
    void step(std::uint32_t deltaMs) {
        ScriptedClock::now += deltaMs;
        library_.update();
        reference_->update();
    }

    // Every level of a DLL texture, read back through read-only locks.
    TexelChain read(int which) {
        TexelChain chain;
        IDirect3DTexture9* t = textures_[which];
        if (t == nullptr) return chain;
        const DWORD levels = t->GetLevelCount();
        for (DWORD m = 0; m < levels; ++m) {
            Grey16Image image;
            if (!checks_.expect(readTextureLevel(t, m, image), "read-only lock of texture " + std::to_string(which) +
                                                                   " level " + std::to_string(m) + " failed")) {
                chain.clear();
                return chain;
            }
            LevelTexels level;
            level.side = image.width;
            level.texels = std::move(image.pixels);
            chain.push_back(std::move(level));
        }
        return chain;
    }

    void compare(const std::string& when) {
        for (int i = 0; i < 2; ++i)
            sameChain(checks_, "texture " + std::to_string(i) + " " + when, read(i), reference_->chain(i));
        ++comparisons_;
    }

    void deviceReset() {
        // A default-pool texture that is alive blocks the device's reset.
        const HRESULT blocked = device_->Reset(&presentation_);
        checks_.expect(FAILED(blocked), "Reset succeeded while the DLL's default-pool textures were alive");
        std::printf("Reset with the textures alive: 0x%08lx\n", static_cast<unsigned long>(blocked));

        library_.reset();
        BitmapRecord probe;
        library_.toNoise(probe.bytes);
        checks_.expect(probe.texture() == nullptr, "BmapToNoise after reset_noise should write null");
        textures_[0] = textures_[1] = nullptr;
        const HRESULT reset = device_->Reset(&presentation_);
        checks_.expect(reset == D3D_OK, "the device's Reset after reset_noise returned " + hex(reset));
        std::printf("Reset after reset_noise: 0x%08lx\n", static_cast<unsigned long>(reset));
        const HRESULT level = device_->TestCooperativeLevel();
        checks_.expect(level == D3D_OK, "the device is not usable after its reset: " + hex(level));

        // The engine's reset takes a while; updates stay stopped meanwhile,
        // and what it draws has no textures.
        for (int f = 0; f < 3; ++f) {
            ScriptedClock::now += 500;
            library_.update();
            if (f == 0 && options_.render) renderWithoutTextures();
        }
        library_.recreate();
        handOver("after recreate_noise");
    }

    // What an engine does when its device cannot be reset: reset_noise, the
    // old device destroyed (its last reference goes, so nothing of the DLL
    // may hold it), a new device created, NoiseDeviceinit, recreate_noise and
    // the hand-over. The new device's textures must fill as before, and its
    // own Reset must succeed after reset_noise.
    void replaceDevice() {
#if SWELL_HOST_RENDER
        scene_.reset();  // the renderer's resources live on the old device
#endif
        library_.reset();
        textures_[0] = textures_[1] = nullptr;
        const ULONG left = device_->Release();
        device_ = nullptr;
        checks_.expect(left == 0, "the old device still had " + std::to_string(left) +
                                      " references after reset_noise and the engine's release");
        if (!makeDevice()) return;
        EngineBlock::device = device_;
        library_.deviceInit();
        library_.recreate();
        if (!handOver("after recreate_noise on the new device")) return;
        for (int f = 0; f < 30; ++f) {
            step(frameDelta(f));
            if (f % 10 == 0) compare("frame " + std::to_string(f) + " on the new device");
        }
        compare("on the new device");
        library_.reset();
        textures_[0] = textures_[1] = nullptr;
        const HRESULT reset = device_->Reset(&presentation_);
        checks_.expect(reset == D3D_OK, "the new device's Reset after reset_noise returned " + hex(reset));
        std::printf("new device: Reset after reset_noise: 0x%08lx\n", static_cast<unsigned long>(reset));
        library_.recreate();
        handOver("after recreate_noise on the reset new device");
        step(frameDelta(0));
        compare("after the new device's reset");
    }

    // FreeLibrary while the DLL's textures are alive on the device (a script
    // that did not call reset_noise first): the unload must neither hang nor
    // crash under the loader lock, and the device's Reset must succeed after
    // it, which it cannot while a default-pool texture lives.
    void unloadWithLiveTextures() {
        if (device_ == nullptr || textures_[0] == nullptr) return;
        library_.unload();
        textures_[0] = textures_[1] = nullptr;
        const HRESULT reset = device_->Reset(&presentation_);
        checks_.expect(reset == D3D_OK, "the device's Reset after FreeLibrary returned " + hex(reset));
        std::printf("Reset after FreeLibrary with live textures: 0x%08lx\n", static_cast<unsigned long>(reset));
    }

    static std::string hex(HRESULT hr) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(hr));
        return text;
    }

#if SWELL_HOST_RENDER
    bool createScene() {
        std::string error;
        scene_ = std::make_unique<WaterScene>();
        if (!scene_->create(device_, error)) {
            checks_.fail("the water renderer: " + error);
            return false;
        }
        std::printf("water renderer: the assembly shaders of examples/ assembled and created\n");
        return true;
    }

    // One engine frame with the textures the bitmap records hold.
    bool drawWater(IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const std::string& what, RgbImage& frame) {
        std::string error;
        return checks_.expect(scene_->drawFrame(coarse, fine, static_cast<int>(kBackBufferWidth),
                                                static_cast<int>(kBackBufferHeight), frame, error),
                              what + ": " + error);
    }
#else
    bool createScene() {
        checks_.fail("this swell-host was built without the water renderer (tools/render)");
        return false;
    }
    bool drawWater(IDirect3DTexture9*, IDirect3DTexture9*, const std::string&, RgbImage&) { return false; }
#endif

    // Waves, not a flat plane; `expectWaves` false: the plane is flat.
    double checkDetail(const RgbImage& frame, const std::string& what, bool expectWaves) {
        const double detail = detailVariance(frame, lowerPart(frame, kWaterTop), kDetailRadius);
        std::printf("%s: detail variance %.1f\n", what.c_str(), detail);
        if (expectWaves)
            checks_.expect(detail >= kMinDetailVariance, what + " shows no waves: detail variance " +
                                                             std::to_string(detail) + ", at least " +
                                                             std::to_string(kMinDetailVariance) + " expected");
        else
            checks_.expect(detail < kMinDetailVariance, what + " should be a flat plane, but its detail variance is " +
                                                            std::to_string(detail));
        return detail;
    }

    // Frames of the animation: every one shows waves, and each differs from
    // the one before in most of the water.
    void renderAnimation() {
        RgbImage previous;
        for (int a = 0; a < kRenderFrames; ++a) {
            if (a > 0)
                for (int u = 0; u < kUpdatesPerRenderFrame; ++u) step(frameDelta(u));
            std::string what = "render frame ";  // not "..." + to_string: GCC 12 warns falsely of overlap
            what += std::to_string(a);
            RgbImage frame;
            if (!drawWater(textures_[0], textures_[1], what, frame)) return;
            checkDetail(frame, what, true);
            if (a > 0) {
                const double moved = changedShare(previous, frame, lowerPart(frame, kWaterTop), kChangeTolerance);
                std::printf("%s: %.1f %% of the water changed since frame %d\n", what.c_str(), 100.0 * moved, a - 1);
                checks_.expect(moved >= kMinChangedShare,
                               what + " hardly differs from the frame before: " + std::to_string(100.0 * moved) +
                                   " % of the water changed");
            }
            saveRender("render_" + std::to_string(a) + ".png", frame);
            previous = std::move(frame);
        }
    }

    // Between reset_noise and recreate_noise the bitmaps hold null; the
    // plane drawn then is flat, and the detail measure must say so.
    void renderWithoutTextures() {
        BitmapRecord above, under;
        library_.toNoise(above.bytes);
        library_.toNoiseUnder(under.bytes);
        RgbImage frame;
        if (drawWater(above.texture(), under.texture(), "render during the reset", frame))
            checkDetail(frame, "render during the reset (no textures)", false);
    }

    void renderAfterReset() {
        RgbImage frame;
        if (!drawWater(textures_[0], textures_[1], "render after the reset", frame)) return;
        checkDetail(frame, "render after the reset", true);
        saveRender("render.png", frame);
    }

#if SWELL_HOST_RENDER
    // The mesh material of examples/ (water_mesh.fx, drawn from its assembly
    // twins) on the vertex grid, with the textures the bitmaps hold and the
    // table's default look. Seen through the full-screen renderer's camera it
    // is lit water, not a flat plane, and the same picture as the full-screen
    // water; the animation changes it. Seen from straight above, a calm
    // keeps it where it is over time, and a wind moves it along the wind's
    // direction by its speed times the time.
    void renderMesh() {
        const int width = static_cast<int>(kBackBufferWidth), height = static_cast<int>(kBackBufferHeight);
        ParameterTable table;
        assignDefaults(table, args_);
        WaterLook look = lookFromTable(table);

        // The look's camera sees the water out to the far distance.
        HeightGrid wide;
        fillGrid(wide, 1.2f * look.farDistance, 1.2f * look.farDistance);
        const render::MeshView camera = render::lookCamera(look, width, height);
        // Straight above: clip = (x / halfWidth, z / halfHeight, 0.5, 1).
        const float halfWidth = static_cast<float>(width) / (2.0f * kMeshPixelsPerUnit);
        const float halfHeight = static_cast<float>(height) / (2.0f * kMeshPixelsPerUnit);
        HeightGrid patch;
        fillGrid(patch, 1.25f * halfWidth, 1.25f * halfHeight);
        render::MeshView above{};
        above.worldViewProjection[0][0] = 1.0f / halfWidth;
        above.worldViewProjection[2][1] = 1.0f / halfHeight;
        above.worldViewProjection[3][2] = 0.5f;
        above.worldViewProjection[3][3] = 1.0f;
        for (int k = 0; k < 4; ++k) above.world[k][k] = 1.0f;
        above.eye[1] = 100.0f;
        if (!checks_.expect(wide.vertices != nullptr && patch.vertices != nullptr,
                            "the mesh's vertex grids could not be allocated"))
            return;

        auto draw = [&](IDirect3DTexture9* coarse, IDirect3DTexture9* fine, const render::MeshView& view,
                        const HeightGrid& grid, const char* what, RgbImage& frame) {
            std::string error;
            return checks_.expect(scene_->drawMeshFrame(coarse, fine, look, view, grid, frame, error),
                                  std::string(what) + ": " + error);
        };

        // Lit water, the full-screen water's picture; without textures a flat plane.
        RgbImage first, fullScreen, frame;
        if (!draw(textures_[0], textures_[1], camera, wide, "mesh frame 0", first)) return;
        checkDetail(first, "mesh frame 0", true);
        saveRender("mesh_0.png", first);
        if (!drawWater(textures_[0], textures_[1], "full-screen frame for the mesh", fullScreen)) return;
        const double apart = bestShift(fullScreen, first, lowerPart(first, kWaterTop), 0).meanDifference;
        std::printf("mesh frame 0 against the full-screen water: mean grey difference %.2f\n", apart);
        checks_.expect(apart >= 0.0 && apart <= kMaxMeshDifference,
                       "the mesh and the full-screen water differ by a mean of " + std::to_string(apart));
        if (!draw(nullptr, nullptr, camera, wide, "mesh without textures", frame)) return;
        checkDetail(frame, "mesh without textures", false);

        // A calm: the time moves nothing.
        const PixelRegion all{0, 0, width, height};
        RgbImage still;
        if (!draw(textures_[0], textures_[1], above, patch, "mesh in a calm", still)) return;
        above.seconds = kMeshDriftSeconds;
        if (!draw(textures_[0], textures_[1], above, patch, "mesh in a calm, later", frame)) return;
        const double calm = changedShare(still, frame, all, 0);
        std::printf("mesh in a calm: %.1f %% of the water changed over %.1f s\n", 100.0 * calm,
                    static_cast<double>(kMeshDriftSeconds));
        checks_.expect(calm == 0.0, "the mesh moved in a calm: " + std::to_string(100.0 * calm) + " % changed");

        // The wind towards +x moves the picture right, towards +z up.
        struct Wind {
            const char* what;
            float direction;
            int dx, dy;
        };
        const Wind winds[] = {{"wind towards +x", 0.0f, kMeshDriftPixels, 0},
                              {"wind towards +z", 1.5707964f, 0, -kMeshDriftPixels}};
        const PixelRegion middle{width / 4, height / 4, width / 2, height / 2};
        for (const Wind& wind : winds) {
            look.windDirection = wind.direction;
            look.windSpeed = kMeshWindSpeed;
            RgbImage before, after;
            above.seconds = 3.0f;
            if (!draw(textures_[0], textures_[1], above, patch, wind.what, before)) return;
            above.seconds = 3.0f + kMeshDriftSeconds;
            if (!draw(textures_[0], textures_[1], above, patch, wind.what, after)) return;
            const Shift shift = bestShift(before, after, middle, kMeshMaxShift);
            std::printf("mesh, %s at %.1f units/s: moved by (%d, %d) pixels in %.1f s (mean difference %.2f)\n",
                        wind.what, static_cast<double>(kMeshWindSpeed), shift.dx, shift.dy,
                        static_cast<double>(kMeshDriftSeconds), shift.meanDifference);
            checks_.expect(shift.dx == wind.dx && shift.dy == wind.dy && shift.meanDifference >= 0.0 &&
                               shift.meanDifference <= kMaxShiftedDifference,
                           std::string("mesh, ") + wind.what + ": moved by (" + std::to_string(shift.dx) + ", " +
                               std::to_string(shift.dy) + ") pixels, (" + std::to_string(wind.dx) + ", " +
                               std::to_string(wind.dy) + ") expected");
            if (wind.direction == 0.0f) saveRender("mesh_drift.png", after);
        }
        look.windSpeed = 0.0f;

        // The animation changes the mesh as it changes the full-screen water.
        for (int u = 0; u < kUpdatesPerRenderFrame; ++u) step(frameDelta(u));
        if (!draw(textures_[0], textures_[1], camera, wide, "mesh frame 1", frame)) return;
        checkDetail(frame, "mesh frame 1", true);
        const double moved = changedShare(first, frame, lowerPart(frame, kWaterTop), kChangeTolerance);
        std::printf("mesh frame 1: %.1f %% of the water changed since frame 0\n", 100.0 * moved);
        checks_.expect(moved >= kMinChangedShare,
                       "mesh frame 1 hardly differs from frame 0: " + std::to_string(100.0 * moved) + " % changed");
        saveRender("mesh_1.png", frame);
    }

    // A flat grid in the plane y = 0 from (-halfX, -halfZ) to (halfX, halfZ).
    static void fillGrid(HeightGrid& grid, float halfX, float halfZ) {
        grid.resize(kMeshGridColumns, kMeshGridRows);
        if (grid.vertices == nullptr) return;
        for (std::int32_t r = 0; r < grid.height; ++r)
            for (std::int32_t c = 0; c < grid.width; ++c) {
                GridVertex& v = grid.at(r, c);
                v.position = {(2.0f * v.u - 1.0f) * halfX, 0.0f, (2.0f * v.v - 1.0f) * halfZ};
            }
    }
#else
    void renderMesh() {}
#endif

    void saveRender(const std::string& name, const RgbImage& frame) {
        if (options_.outDir.empty()) return;
        save(name, encodeRgb8(frame.width, frame.height, frame.pixels.data()));
    }

#if SWELL_HOST_RENDER
    // How a timed frame places NoiseUpdate.
    enum class FrameKind {
        UpdatesOnly,      // NoiseUpdate after NoiseUpdate, nothing drawn
        UpdateFirst,      // NoiseUpdate, the game's CPU work, the water drawn and presented
        UpdateAfterWork,  // the game's CPU work, NoiseUpdate, the water drawn and presented
    };

    struct Cost {
        double totalUs = 0.0;  // inside NoiseUpdate
        double locksUs = 0.0;  // of that, inside the device's LockRect and UnlockRect
        long long lockCalls = 0;
        int frames = 0;
    };

    // Stands for the game's own work on the CPU in a frame.
    static void spin(double microseconds) {
        LARGE_INTEGER frequency, start, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        const auto ticks = static_cast<LONGLONG>(microseconds * 1e-6 * static_cast<double>(frequency.QuadPart));
        do QueryPerformanceCounter(&now);
        while (now.QuadPart - start.QuadPart < ticks);
    }

    Cost timeFrames(FrameKind kind) {
        Cost cost;
        for (int f = 0; f < options_.timedFrames; ++f) {
            ScriptedClock::now += frameDelta(f);
            if (kind == FrameKind::UpdateAfterWork) spin(options_.gameWorkUs);
            LARGE_INTEGER start, stop;
            const render::LockTotals before = render::textureLockTotals();
            QueryPerformanceCounter(&start);
            library_.update();
            QueryPerformanceCounter(&stop);
            const render::LockTotals after = render::textureLockTotals();
            cost.totalUs += render::ticksToMicroseconds(stop.QuadPart - start.QuadPart);
            cost.locksUs += render::ticksToMicroseconds(after.ticks - before.ticks);
            cost.lockCalls += after.calls - before.calls;
            ++cost.frames;
            if (kind == FrameKind::UpdateFirst) spin(options_.gameWorkUs);
            if (kind != FrameKind::UpdatesOnly) {
                std::string error;
                if (!checks_.expect(scene_->drawAndPresent(textures_[0], textures_[1], static_cast<int>(kBackBufferWidth),
                                                           static_cast<int>(kBackBufferHeight), error),
                                    "timed frame: " + error))
                    break;
            }
            reference_->update();
        }
        return cost;
    }

    void printCost(const char* what, const Cost& c) {
        if (c.frames == 0) return;
        const double n = c.frames;
        std::printf("NoiseUpdate on the real device, %s: %.1f us per frame = %.1f us in LockRect/UnlockRect + %.1f us "
                    "own work (mean of %d frames)\n",
                    what, c.totalUs / n, c.locksUs / n, (c.totalUs - c.locksUs) / n, c.frames);
        // Each update locks and unlocks every level of both textures once.
        checks_.expect(c.lockCalls == 4LL * kFullChain * c.frames,
                       std::string("the timed locks of ") + what + " counted " + std::to_string(c.lockCalls) +
                           " calls, expected " + std::to_string(4LL * kFullChain * c.frames));
    }

    // The cost of NoiseUpdate split into the time inside the device's texture
    // locks and the plug-in's own work: with nothing drawn, and in frames that
    // draw the water, with NoiseUpdate before and after the game's CPU work.
    void timeUpdates() {
        if (!checks_.expect(render::timeTextureLocks(textures_[0]), "the texture locks cannot be timed")) return;
        printCost("nothing drawn", timeFrames(FrameKind::UpdatesOnly));
        if (options_.render) {
            char what[96];
            std::snprintf(what, sizeof what, "%ux%u frames drawn, called before %.0f us of game work", kBackBufferWidth,
                          kBackBufferHeight, options_.gameWorkUs);
            printCost(what, timeFrames(FrameKind::UpdateFirst));
            std::snprintf(what, sizeof what, "%ux%u frames drawn, called after %.0f us of game work", kBackBufferWidth,
                          kBackBufferHeight, options_.gameWorkUs);
            printCost(what, timeFrames(FrameKind::UpdateAfterWork));
        }
        compare("after the timed frames");
    }

#else
    void timeUpdates() { checks_.fail("this swell-host was built without the lock timer (tools/render)"); }
#endif

    // PNGs: level 0 of both textures as 16-bit texels, an 8-bit view of each
    // stretched to its own range, texture 0 at eight moments 100 ms apart, and
    // an 8-bit sheet of both textures over those moments.
    void writeImages() {
        std::vector<TexelChain> frames[2];
        for (int a = 0; a < kAnimationFrames; ++a) {
            if (a > 0)
                for (int u = 0; u < kUpdatesPerAnimationFrame; ++u) step(frameDelta(u));
            for (int i = 0; i < 2; ++i) {
                frames[i].push_back(read(i));
                if (!sameChain(checks_, "texture " + std::to_string(i) + " animation frame " + std::to_string(a),
                               frames[i].back(), reference_->chain(i)) ||
                    frames[i].back().empty())
                    return;
            }
            ++comparisons_;
        }
        for (int i = 0; i < 2; ++i) {
            const LevelTexels& level0 = frames[i].front().front();
            save("texture" + std::to_string(i) + ".png", encodeGrey16(level0.side, level0.side, level0.texels.data()));
            const std::vector<std::uint8_t> view = stretch(level0.texels, range(level0.texels));
            save("texture" + std::to_string(i) + "_view.png", encodeGrey8(level0.side, level0.side, view.data()));
        }
        for (int a = 0; a < kAnimationFrames; ++a) {
            const LevelTexels& level0 = frames[0][static_cast<std::size_t>(a)].front();
            // Raw 16-bit texels, as texture0.png: data, not a picture.
            save("frame_" + std::to_string(a) + "_raw16.png",
                 encodeGrey16(level0.side, level0.side, level0.texels.data()));
        }
        saveSheet(frames);
    }

    struct Range {
        std::uint16_t low, high;
    };

    static Range range(const std::vector<std::uint16_t>& texels) {
        const auto [low, high] = std::minmax_element(texels.begin(), texels.end());
        return {*low, *high};
    }

    static std::vector<std::uint8_t> stretch(const std::vector<std::uint16_t>& texels, Range r) {
        std::vector<std::uint8_t> out(texels.size());
        const int span = r.high > r.low ? r.high - r.low : 1;
        for (std::size_t i = 0; i < texels.size(); ++i)
            out[i] = static_cast<std::uint8_t>((texels[i] - r.low) * 255 / span);
        return out;
    }

    // Two rows (texture 0, texture 1) of eight 128 x 128 frames, 4 pixels
    // apart, each row stretched to the range of all its frames.
    void saveSheet(const std::vector<TexelChain> (&frames)[2]) {
        constexpr int kSide = 128, kGap = 4;
        const int width = kAnimationFrames * (kSide + kGap) - kGap, height = 2 * kSide + kGap;
        std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width * height), 0);
        for (int i = 0; i < 2; ++i) {
            std::vector<std::uint16_t> all;
            for (const TexelChain& c : frames[i]) all.insert(all.end(), c.front().texels.begin(), c.front().texels.end());
            const Range r = range(all);
            for (int a = 0; a < kAnimationFrames; ++a) {
                const std::vector<std::uint8_t> view =
                    stretch(frames[i][static_cast<std::size_t>(a)].front().texels, r);
                for (int y = 0; y < kSide; ++y)
                    std::memcpy(&sheet[static_cast<std::size_t>((i * (kSide + kGap) + y) * width + a * (kSide + kGap))],
                                &view[static_cast<std::size_t>(y * kSide)], kSide);
            }
        }
        save("animation.png", encodeGrey8(width, height, sheet.data()));
    }

    // The output folder is made and tried before anything runs, so that a bad
    // one gives one line and no run; a later write failure (a full disk) is
    // reported once and stops the writing.
    bool prepareOutput() {
        if (options_.outDir.empty()) return true;
        std::string reason;
        if (!makeFolder(options_.outDir) || !files::canWriteIn(options_.outDir, reason)) {
            std::fprintf(stderr, "swell-host: cannot write to output folder '%s': %s\n", options_.outDir.c_str(),
                         reason.empty() ? "it cannot be made" : reason.c_str());
            return false;
        }
        return true;
    }

    void save(const std::string& name, const std::vector<std::uint8_t>& png) {
        if (outputFailed_) return;
        std::string error;
        const std::string path = options_.outDir + "/" + name;
        outputFailed_ = !files::writeWholeFile(path, png, error);
        if (checks_.expect(!outputFailed_, error)) std::printf("wrote %s\n", path.c_str());
    }

    static bool makeFolder(const std::string& path) {
        for (std::size_t i = 1; i <= path.size(); ++i) {
            if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
            const std::string prefix = path.substr(0, i);
            if (prefix.empty() || prefix.back() == ':') continue;
            if (!CreateDirectoryA(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
        }
        return true;
    }

    HostOptions options_;
    bool outputFailed_ = false;
    InitArgs args_;
    Checks checks_;
    PluginLibrary library_;
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS presentation_{};
    IDirect3DTexture9* textures_[2] = {nullptr, nullptr};
    std::unique_ptr<Reference> reference_;
#if SWELL_HOST_RENDER
    std::unique_ptr<WaterScene> scene_;
#endif
    int comparisons_ = 0;
};

}  // namespace

int runRealDevice(const HostOptions& options) {
    RealDeviceRun run(options);
    return run.run();
}

}  // namespace swell::host
