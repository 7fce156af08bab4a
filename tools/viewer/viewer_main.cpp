// swell-viewer: the plug-in's noise animated and drawn as lit water on a
// Direct3D 9 device, with the parameter table to tune from the keyboard.
//
// The viewer links the library itself and sets it up as Noiseinit does: a
// fresh random state, the defaults with the initialisation arguments, entry 0
// selected, then the generator on the device. Every frame runs the
// generator's update (its cost is measured and shown) and draws the water
// with the shaders of examples/, the two textures beside it and the
// selected entry's description. A device reset follows the game's order:
// release the textures, Reset, create them again.
#include <windows.h>
#include <d3d9.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/png_writer.h"
#include "common/schedule.h"
#include "common/version_option.h"
#include "noise/noise_generator.h"
#include "noise/noise_setup.h"
#include "platform/clock.h"
#include "lock_timer.h"
#include "text_overlay.h"
#include "viewer_keys.h"
#include "viewer_options.h"
#include "water_render.h"

namespace swell::viewer {
namespace {

constexpr char kWindowClass[] = "swell-viewer";
constexpr int kOverlayWidth = 760;
constexpr int kOverlayHeight = 152;  // room for the cost and the key hints wrapped at small widths
constexpr int kTileMaxSide = 128;
constexpr int kMargin = 8;
constexpr std::size_t kCostWindow = 30;  // frames in the shown mean
constexpr int kCostRefresh = 15;         // frames between refreshes of the shown mean
constexpr int kMaxLostWaits = 200;       // 50 ms each: how long a script waits for a lost device

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

struct FrameCost {
    double totalUs;  // the update
    double locksUs;  // of that, inside the device's LockRect and UnlockRect
};

// The scripted mode's clock: advanced by hand once per frame.
std::uint32_t g_scriptClockMs = 0;
std::uint32_t scriptClock() { return g_scriptClockMs; }

std::string hresultText(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

struct Viewer {
    Options options;
    bool scripted = false;

    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS present{};
    render::WaterRenderer* renderer = nullptr;
    TextOverlay overlay;

    ParameterTable table;
    ParameterTable defaults;  // the table as the initialisation left it: what r restores
    std::uint32_t startClockMs = 0;  // the clock at the set-up: the wind blows from then on
    NoiseGenerator* generator = nullptr;

    bool quit = false;
    bool minimised = false;
    bool resizePending = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    bool screenshotPending = false;
    int screenshotNumber = 0;  // the last number tried for swell-viewer-NNN.png
    // Whether the back buffer follows the window's client area; in a script
    // it keeps the size asked for until the script resizes the window.
    bool followWindow = true;
    int exitCode = kExitOk;
    std::deque<Action> typed;  // keyboard actions not yet performed

    std::deque<FrameCost> costs;  // of the last frames
    double shownCost = 0.0;
    double shownLocks = 0.0;
    double costSum = 0.0;
    double lockSum = 0.0;
    long long costFrames = 0;
    LARGE_INTEGER frequency{};
};

Viewer* g_viewer = nullptr;

void fail(Viewer& v, const std::string& message) {
    std::fprintf(stderr, "swell-viewer: %s\n", message.c_str());
    v.exitCode = kExitFailure;
    v.quit = true;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Viewer* v = g_viewer;
    if (v != nullptr) {
        switch (message) {
        case WM_CLOSE: v->quit = true; return 0;
        case WM_SIZE:
            if ((wParam == SIZE_MINIMIZED) != v->minimised) {
                v->minimised = wParam == SIZE_MINIMIZED;
                std::printf("window %s\n", v->minimised ? "minimised" : "restored");
                std::fflush(stdout);
            }
            if (!v->minimised && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
                v->resizePending = true;
                v->pendingWidth = LOWORD(lParam);
                v->pendingHeight = HIWORD(lParam);
            }
            return 0;
        case WM_KEYDOWN: {
            const Action action = actionForVirtualKey(static_cast<unsigned>(wParam));
            if (action != Action::None) v->typed.push_back(action);
            return 0;
        }
        case WM_CHAR: {
            char c = static_cast<char>(wParam);
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            const Action action = actionForChar(c);
            if (action != Action::None) v->typed.push_back(action);
            return 0;
        }
        default: break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool createWindow(Viewer& v) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);

    RECT frame = {0, 0, v.options.width, v.options.height};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&frame, style, FALSE);
    v.window = CreateWindowA(kWindowClass, "swell viewer", style, CW_USEDEFAULT, CW_USEDEFAULT,
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    if (v.window == nullptr) return false;
    ShowWindow(v.window, SW_SHOWNORMAL);
    return true;
}

// The client area as it is now, at least 1 x 1.
void clientSize(HWND window, UINT* width, UINT* height) {
    RECT client;
    GetClientRect(window, &client);
    *width = static_cast<UINT>(std::max<LONG>(1, client.right - client.left));
    *height = static_cast<UINT>(std::max<LONG>(1, client.bottom - client.top));
}

// The back buffer: the client area, or in a script the size asked for.
void backBufferSize(Viewer& v) {
    if (v.followWindow) {
        clientSize(v.window, &v.present.BackBufferWidth, &v.present.BackBufferHeight);
    } else {
        v.present.BackBufferWidth = static_cast<UINT>(v.options.width);
        v.present.BackBufferHeight = static_cast<UINT>(v.options.height);
    }
}

bool createDevice(Viewer& v, std::string* error) {
    v.d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (v.d3d == nullptr) {
        *error = "Direct3DCreate9 failed: no Direct3D 9";
        return false;
    }
    v.present.Windowed = TRUE;
    v.present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    v.present.BackBufferFormat = D3DFMT_X8R8G8B8;
    v.present.BackBufferCount = 1;
    v.present.hDeviceWindow = v.window;
    v.present.PresentationInterval = v.scripted ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;
    backBufferSize(v);

    HRESULT result = D3DERR_NOTAVAILABLE;
    for (DWORD vertexProcessing : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        result = v.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, v.window, vertexProcessing, &v.present,
                                     &v.device);
        if (SUCCEEDED(result)) break;
    }
    if (FAILED(result)) {
        *error = "CreateDevice failed with " + hresultText(result) + " (a HAL device with a window is needed)";
        v.device = nullptr;
        return false;
    }
    return true;
}

// The game's order around a Reset: the default-pool textures go first and
// come back afterwards; the shaders and the managed text texture survive.
// A Reset refused because the device is still lost is tried again later.
bool resetDevice(Viewer& v, const char* why) {
    // A bound texture holds a reference of the device's own: unbind them
    // first, or the released textures would live on and refuse the Reset.
    for (DWORD stage = 0; stage < 8; ++stage) v.device->SetTexture(stage, nullptr);
    v.generator->releaseTextures();
    backBufferSize(v);
    const HRESULT result = v.device->Reset(&v.present);
    if (FAILED(result)) {
        if (result != D3DERR_DEVICELOST) fail(v, std::string("device Reset (") + why + ") failed with " + hresultText(result));
        return false;
    }
    v.resizePending = false;  // the back buffer now has the client's size
    v.generator->createTextures();
    if (v.generator->textures[0] == nullptr || v.generator->textures[1] == nullptr) {
        fail(v, "the noise textures could not be created again after the device reset");
        return false;
    }
    std::printf("device reset (%s): %ux%u\n", why, v.present.BackBufferWidth, v.present.BackBufferHeight);
    std::fflush(stdout);
    return true;
}

std::string screenshotName(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "swell-viewer-%03d.png", n);
    return text;
}

bool pumpMessages(Viewer& v) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) v.quit = true;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return !v.quit;
}

// Script keys: what a user does with the mouse. The window goes from its
// first size to two thirds of it and back.
void resizeWindow(Viewer& v) {
    UINT width, height;
    clientSize(v.window, &width, &height);
    const bool atFirstSize = static_cast<int>(width) == v.options.width && static_cast<int>(height) == v.options.height;
    RECT frame = {0, 0, atFirstSize ? v.options.width * 2 / 3 : v.options.width,
                  atFirstSize ? v.options.height * 2 / 3 : v.options.height};
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongA(v.window, GWL_STYLE)), FALSE);
    SetWindowPos(v.window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    pumpMessages(v);
}

void minimiseAndRestore(Viewer& v) {
    ShowWindow(v.window, SW_MINIMIZE);
    pumpMessages(v);
    ShowWindow(v.window, SW_RESTORE);
    pumpMessages(v);
}

void perform(Viewer& v, Action action) {
    if (applyToTable(action, v.table, v.defaults)) {
        if (action == Action::Pause)
            std::printf("%s = %s\n", v.table.entries[PARAM_PAUSED].name, v.table.getBool(PARAM_PAUSED) ? "true" : "false");
        else
            std::printf("%s\n", v.table.describe());
        // An octave count the generator treats otherwise than it reads.
        const std::string warning = tuning::octaveWarning(v.table.entries[PARAM_OCTAVES].value.i);
        if (v.table.selected == PARAM_OCTAVES && action != Action::Next && action != Action::Previous &&
            !warning.empty())
            std::fprintf(stderr, "swell-viewer: %s\n", warning.c_str());
    } else {
        switch (action) {
        case Action::PrintTuning: std::printf("%s", tuningText(v.table, v.options).c_str()); break;
        case Action::Screenshot: v.screenshotPending = true; break;
        case Action::ResetDevice: resetDevice(v, "key"); break;
        case Action::Resize:
            v.followWindow = true;  // from now on the picture follows the window
            resizeWindow(v);
            break;
        case Action::MinimiseRestore: minimiseAndRestore(v); break;
        case Action::Quit: v.quit = true; break;
        default: break;
        }
    }
    std::fflush(stdout);
}

// The update's cost and, of that, the time inside the device's texture locks
// (render::timeTextureLocks), each the mean of the last frames.
void timedUpdate(Viewer& v) {
    LARGE_INTEGER before, after;
    const render::LockTotals locksBefore = render::textureLockTotals();
    QueryPerformanceCounter(&before);
    v.generator->update();
    QueryPerformanceCounter(&after);
    const double us = static_cast<double>(after.QuadPart - before.QuadPart) * 1e6 /
                      static_cast<double>(v.frequency.QuadPart);
    const double locksUs = render::ticksToMicroseconds(render::textureLockTotals().ticks - locksBefore.ticks);
    v.costs.push_back({us, locksUs});
    if (v.costs.size() > kCostWindow) v.costs.pop_front();
    v.costSum += us;
    v.lockSum += locksUs;
    ++v.costFrames;
    if (v.costFrames == 1 || v.costFrames % kCostRefresh == 0) {
        double sum = 0.0, locks = 0.0;
        for (const FrameCost& c : v.costs) {
            sum += c.totalUs;
            locks += c.locksUs;
        }
        v.shownCost = sum / static_cast<double>(v.costs.size());
        v.shownLocks = locks / static_cast<double>(v.costs.size());
    }
}

// The largest height in a packed map, at least one step: the tiles are
// stretched to it so that the quiet fine octaves show too.
float heightRange(const NoiseGenerator& g, int map) {
    std::int32_t largest = 1;
    for (const auto& row : g.packedMaps[map])
        for (std::int32_t h : row) largest = std::max(largest, h < 0 ? (h == INT32_MIN ? INT32_MAX : -h) : h);
    return static_cast<float>(largest) / static_cast<float>(kOne);
}

std::vector<std::string> overlayLines(Viewer& v, int pictureWidth) {
    // Entries are numbered from 0, as the README's table numbers them.
    char entry[96];
    std::snprintf(entry, sizeof entry, "#%d of 0-%d: ", v.table.selected, static_cast<int>(PARAM_COUNT) - 1);
    std::vector<std::string> lines = {std::string(entry) + v.table.describe()};
    // The cost and the key hints, each in as many lines as the picture's
    // width needs.
    const int room = std::min(v.overlay.lineRoom(), pictureWidth - 8);
    const auto addWrapped = [&](const std::vector<std::string>& pieces, const char* gap) {
        std::string line;
        for (const std::string& piece : pieces) {
            const std::string longer = line.empty() ? piece : line + gap + piece;
            if (!line.empty() && v.overlay.textWidth(longer) > room) {
                lines.push_back(line);
                line = piece;
            } else {
                line = longer;
            }
        }
        if (!line.empty()) lines.push_back(line);
    };
    char total[48], locks[48], own[48];
    std::snprintf(total, sizeof total, "update %.0f us per frame:", v.shownCost);
    std::snprintf(locks, sizeof locks, "%.0f us in the device's locks,", v.shownLocks);
    std::snprintf(own, sizeof own, "%.0f us own work", v.shownCost - v.shownLocks);
    std::vector<std::string> cost = {total, locks, own};
    if (v.table.getBool(PARAM_PAUSED)) cost.push_back("(animation paused)");
    addWrapped(cost, " ");
    addWrapped(keyHints(), "   ");
    return lines;
}

// Writes the render target through a temporary, so that a failure (a full
// disk) leaves no file; with `replace` false an existing file stays. Says
// what it saved.
bool writeScreenshot(Viewer& v, const std::string& path, bool replace, std::string& error) {
    render::Image image;
    if (!render::readRenderTarget(v.device, &image, &error) || !png::writePng(path, image, error, replace))
        return false;
    std::printf("saved %s (%dx%d)\n", path.c_str(), image.width, image.height);
    std::fflush(stdout);
    return true;
}

void saveScreenshot(Viewer& v, const std::string& path) {
    std::string error;
    if (!writeScreenshot(v, path, true, error)) fail(v, "screenshot: " + error);
}

// The S key: the next swell-viewer-NNN.png whose name is free, so that no
// earlier screenshot (of this session or another) is overwritten.
void saveNumberedScreenshot(Viewer& v) {
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string path = screenshotName(++v.screenshotNumber);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        std::string error;
        if (writeScreenshot(v, path, false, error)) return;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {  // not a name taken meanwhile
            fail(v, "screenshot: " + error);
            return;
        }
    }
    fail(v, "screenshot: no free name swell-viewer-NNN.png is left in the working directory");
}

// Level 0 of both textures as the device holds them, after the last update.
void saveTexels(Viewer& v, const std::string& folder) {
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int t = 0; t < kTextureCount; ++t) {
        IDirect3DTexture9* texture = v.generator->textures[t];
        D3DLOCKED_RECT rect{};
        D3DSURFACE_DESC desc{};
        if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc)) ||
            FAILED(texture->LockRect(0, &rect, nullptr, D3DLOCK_READONLY))) {
            fail(v, "--texels: texture " + std::to_string(t) + " could not be read");
            return;
        }
        Grey16Image image(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
        for (int y = 0; y < image.height; ++y)
            std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width],
                        static_cast<const std::uint8_t*>(rect.pBits) + static_cast<std::ptrdiff_t>(y) * rect.Pitch,
                        static_cast<std::size_t>(image.width) * 2);
        texture->UnlockRect(0);
        std::string error;
        const std::string path = folder + "/texture" + std::to_string(t) + ".png";
        if (!png::writePng(path, image, error)) {
            fail(v, "--texels: " + error);
            return;
        }
        std::printf("saved %s (%dx%d texels)\n", path.c_str(), image.width, image.height);
    }
    std::fflush(stdout);
}

// The table's look with the options' wind, blown since the set-up (on the
// script's clock in scripted mode, as swell-preview's frames are).
render::WaterLook viewerLook(const Viewer& v) {
    render::WaterLook look = render::lookFromTable(v.table);
    look.windDirection = v.options.windDirection;
    look.windSpeed = v.options.windSpeed;
    look.windSeconds = static_cast<float>(static_cast<std::uint32_t>(readClockMs() - v.startClockMs)) / 1000.0f;
    return look;
}

void drawFrame(Viewer& v, bool lastFrame) {
    IDirect3DDevice9* device = v.device;
    const int width = static_cast<int>(v.present.BackBufferWidth);
    const int height = static_cast<int>(v.present.BackBufferHeight);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    if (FAILED(device->BeginScene())) return;

    render::drawWater(*v.renderer, v.generator->textures[0], v.generator->textures[1], viewerLook(v),
                      {0, 0, width, height});
    const int side = std::min({kTileMaxSide, height / 4, width / 6});
    if (side >= 8 && !v.options.clean) {
        for (int i = 0; i < kTextureCount; ++i) {
            const render::Area tile = {width - (kTextureCount - i) * (side + kMargin), height - side - kMargin, side,
                                       side};
            render::drawHeightTile(*v.renderer, v.generator->textures[i], tile, heightRange(*v.generator, i));
        }
    }
    if (!v.options.clean) {
        v.overlay.setLines(overlayLines(v, width));
        render::drawOverlay(*v.renderer, v.overlay.texture(),
                            {0, 0, std::min(v.overlay.width(), width), std::min(v.overlay.height(), height)});
    }
    device->EndScene();

    if (v.screenshotPending) {
        v.screenshotPending = false;
        saveNumberedScreenshot(v);
    }
    if (lastFrame && !v.options.screenshot.empty()) saveScreenshot(v, v.options.screenshot);
    if (lastFrame && !v.options.texels.empty() && !v.quit) saveTexels(v, v.options.texels);
}

void run(Viewer& v) {
    int frame = 0;
    bool keyPlayed = false;
    int lostWaits = 0;
    while (pumpMessages(v)) {
        while (!v.typed.empty() && !v.quit) {
            const Action action = v.typed.front();
            v.typed.pop_front();
            perform(v, action);
        }
        if (v.scripted && frame < static_cast<int>(v.options.keys.size()) && v.options.keys[frame] != '.' && !keyPlayed) {
            keyPlayed = true;  // once, even when the frame has to wait for the device
            perform(v, actionForChar(v.options.keys[frame]));
        }
        if (v.quit) break;
        if (v.minimised) {
            Sleep(50);
            continue;
        }
        const HRESULT level = v.device->TestCooperativeLevel();
        const bool waiting = level == D3DERR_DEVICELOST || (level == D3DERR_DEVICENOTRESET && !resetDevice(v, "lost"));
        if (waiting) {
            // A script has no user to bring the device back: it gives up.
            if (v.scripted && ++lostWaits > kMaxLostWaits) fail(v, "the device stayed lost");
            Sleep(50);
            continue;
        }
        lostWaits = 0;
        if (v.resizePending && !v.followWindow) v.resizePending = false;  // the script keeps its size
        if (v.resizePending) {
            v.resizePending = false;
            if (static_cast<UINT>(v.pendingWidth) != v.present.BackBufferWidth ||
                static_cast<UINT>(v.pendingHeight) != v.present.BackBufferHeight)
                resetDevice(v, "resize");
        }
        if (v.quit) break;

        if (v.scripted) {
            if (frame == v.options.forceResetAt && !resetDevice(v, ("forced at frame " + std::to_string(frame)).c_str()))
                fail(v, "the forced device reset did not succeed");
            if (v.quit) break;
            g_scriptClockMs = updateTimeMs(frame + 1, v.options.fps);  // swell-preview's schedule
        }

        timedUpdate(v);
        const bool lastFrame = v.scripted && frame + 1 == v.options.frames;
        drawFrame(v, lastFrame);
        if (v.quit) break;
        v.device->Present(nullptr, nullptr, nullptr, nullptr);  // a lost device shows at the next test
        ++frame;
        keyPlayed = false;
        if (lastFrame) break;
    }
    if (v.costFrames > 0)
        std::printf("update: %.1f us per frame = %.1f us in LockRect/UnlockRect + %.1f us own work (mean of %lld frames)\n",
                    v.costSum / static_cast<double>(v.costFrames), v.lockSum / static_cast<double>(v.costFrames),
                    (v.costSum - v.lockSum) / static_cast<double>(v.costFrames), v.costFrames);
}

int viewerMain(const std::vector<std::string>& args) {
    const ParseResult parsed = parseArguments(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "swell-viewer: %s\nswell-viewer --help lists the options.\n", parsed.error.c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitOk : kExitFailure;
    }
    if (const std::string w = tuning::octaveWarning(tuning::octaveEntry(parsed.options)); !w.empty())
        std::fprintf(stderr, "swell-viewer: %s\n", w.c_str());
    // A screenshot that could not be saved is known before anything renders.
    if (!parsed.options.screenshot.empty()) {
        std::string error;
        if (!files::canWriteBeside(parsed.options.screenshot, error)) {
            std::fprintf(stderr, "swell-viewer: --screenshot: %s\n", error.c_str());
            return kExitFailure;
        }
    }

    auto viewer = std::make_unique<Viewer>();
    Viewer& v = *viewer;
    v.options = parsed.options;
    v.scripted = v.options.frames > 0;
    v.followWindow = !v.scripted;
    QueryPerformanceFrequency(&v.frequency);
    g_viewer = &v;

    std::string error;
    if (!createWindow(v)) {
        std::fprintf(stderr, "swell-viewer: the window could not be created\n");
        return kExitFailure;
    }
    if (!createDevice(v, &error) || (v.renderer = render::createWaterRenderer(v.device, &error)) == nullptr ||
        !v.overlay.create(v.device, kOverlayWidth, kOverlayHeight, &error)) {
        std::fprintf(stderr, "swell-viewer: %s\n", error.c_str());
        return kExitFailure;
    }

    // Set up as Noiseinit sets up (with a smoothed step of its own), then
    // the --set values, which the construction does not read.
    if (v.scripted) setClockSource(scriptClock);
    const NoiseArgs noiseArgs{v.options.octaves, v.options.falloff, v.options.speed, v.options.multiplier,
                              v.options.size};
    v.startClockMs = readClockMs();
    v.generator = setUpNoise(v.table, noiseArgs, v.device, v.startClockMs, nullptr);
    v.defaults = v.table;
    tuning::applySettings(v.table, v.options.settings);
    if (v.generator == nullptr || v.generator->textures[0] == nullptr || v.generator->textures[1] == nullptr) {
        std::fprintf(stderr, "swell-viewer: the generator or its textures could not be created\n");
        return kExitFailure;
    }
    if (!render::timeTextureLocks(v.generator->textures[0]))
        std::fprintf(stderr, "swell-viewer: the texture locks cannot be timed; their share shows as 0\n");

    // Where the desktop gives the window another client area than asked for,
    // say so: a script's picture keeps the size asked for, an interactive
    // one follows the window.
    UINT clientWidth = 0, clientHeight = 0;
    clientSize(v.window, &clientWidth, &clientHeight);
    if (static_cast<int>(clientWidth) != v.options.width || static_cast<int>(clientHeight) != v.options.height)
        std::fprintf(stderr, "swell-viewer: the window's client area is %ux%u, not the %dx%d asked for (the desktop sets it); %s\n",
                     clientWidth, clientHeight, v.options.width, v.options.height,
                     v.scripted ? "the picture keeps the size asked for" : "the picture follows the window");

    run(v);

    for (DWORD stage = 0; stage < 8; ++stage) v.device->SetTexture(stage, nullptr);
    v.generator->releaseTextures();
    delete v.generator;
    v.overlay.release();
    render::destroyWaterRenderer(v.renderer);
    v.device->Release();
    v.d3d->Release();
    DestroyWindow(v.window);
    g_viewer = nullptr;
    setClockSource(nullptr);
    return v.exitCode;
}

}  // namespace
}  // namespace swell::viewer

int main(int argc, char** argv) {
    if (int status = 0; swell::answerVersion(argc, argv, "swell-viewer", status)) return status;
    std::vector<std::string> args(argv + 1, argv + argc);
    return swell::viewer::viewerMain(args);
}
