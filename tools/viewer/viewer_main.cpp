// swell-viewer: the plug-in's noise animated and drawn as lit water on a
// Direct3D 9 device, with the parameter table to tune from the keyboard.
//
// The viewer links the library itself and sets its water up as Noiseinit
// does (Water, on the device). Every frame runs the water's update (its cost
// is measured and shown) and draws the water with the shaders of examples/,
// the two textures beside it and the selected entry's description. A device
// reset follows the game's order: release the textures, Reset, create them
// again. The window and its input live in viewer_window.cpp, the device and
// what a frame draws in viewer_display.cpp; this file runs the frames.
#include <windows.h>
#include <d3d9.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/schedule.h"
#include "common/version_option.h"
#include "noise/water.h"
#include "platform/clock.h"
#include "lock_timer.h"
#include "viewer_display.h"
#include "viewer_entries.h"
#include "viewer_keys.h"
#include "viewer_options.h"
#include "viewer_window.h"

namespace swell::viewer {
namespace {

constexpr std::size_t kCostWindow = 30;  // frames in the shown mean
constexpr int kCostRefresh = 15;         // frames between refreshes of the shown mean
constexpr int kMaxLostWaits = 200;       // 50 ms each: how long a script waits for a lost device

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// The update's cost and, of that, the time inside the device's texture locks
// (render::timeTextureLocks), each shown as the mean of the last frames.
class CostMeter {
public:
    CostMeter() { QueryPerformanceFrequency(&frequency_); }

    template <typename Update>
    void time(Update&& update) {
        LARGE_INTEGER before, after;
        const render::LockTotals locksBefore = render::textureLockTotals();
        QueryPerformanceCounter(&before);
        update();
        QueryPerformanceCounter(&after);
        const double us = static_cast<double>(after.QuadPart - before.QuadPart) * 1e6 /
                          static_cast<double>(frequency_.QuadPart);
        const double locksUs = render::ticksToMicroseconds(render::textureLockTotals().ticks - locksBefore.ticks);
        costs_.push_back({us, locksUs});
        if (costs_.size() > kCostWindow) costs_.pop_front();
        sum_ += us;
        lockSum_ += locksUs;
        ++frames_;
        if (frames_ == 1 || frames_ % kCostRefresh == 0) {
            double total = 0.0, locks = 0.0;
            for (const Cost& c : costs_) {
                total += c.totalUs;
                locks += c.locksUs;
            }
            shown_ = total / static_cast<double>(costs_.size());
            shownLocks_ = locks / static_cast<double>(costs_.size());
        }
    }

    double shown() const { return shown_; }
    double shownLocks() const { return shownLocks_; }

    // The mean over every frame, as the run's last line.
    void printTotal() const {
        if (frames_ == 0) return;
        const double n = static_cast<double>(frames_);
        std::printf("update: %.1f us per frame = %.1f us in LockRect/UnlockRect + %.1f us own work (mean of %lld frames)\n",
                    sum_ / n, lockSum_ / n, (sum_ - lockSum_) / n, frames_);
    }

private:
    struct Cost {
        double totalUs;  // the update
        double locksUs;  // of that, inside the device's LockRect and UnlockRect
    };
    std::deque<Cost> costs_;  // of the last frames
    double shown_ = 0.0;
    double shownLocks_ = 0.0;
    double sum_ = 0.0;
    double lockSum_ = 0.0;
    long long frames_ = 0;
    LARGE_INTEGER frequency_{};
};

// Everything one run of the viewer holds, in the order it is torn down in
// reverse: the window, the device on it, the water whose textures live on
// the device.
struct Viewer {
    Options options;
    bool scripted = false;
    Window window;
    Display display;
    Water water;  // on the device, with a smoothed step of its own
    ParameterTable defaults;  // the table as the initialisation left it: what r restores
    std::uint32_t startClockMs = 0;  // the clock at the set-up: the wind blows from then on
    std::uint32_t nowMs = 0;         // the clock reading of the frame's update
    CostMeter cost;

    bool quit = false;
    bool screenshotPending = false;
    int screenshotNumber = 0;  // the last number tried for swell-viewer-NNN.png
    // Whether the back buffer follows the window's client area; in a script
    // it keeps the size asked for until the script resizes the window.
    bool followWindow = true;
    int exitCode = kExitOk;

    bool quitting() const { return quit || window.closed; }
};

void fail(Viewer& v, const std::string& message) {
    std::fprintf(stderr, "swell-viewer: %s\n", message.c_str());
    v.exitCode = kExitFailure;
    v.quit = true;
}

// The back buffer: the client area, or in a script the size asked for.
void backBufferSize(const Viewer& v, UINT* width, UINT* height) {
    if (v.followWindow) {
        v.window.clientSize(width, height);
    } else {
        *width = static_cast<UINT>(v.options.width);
        *height = static_cast<UINT>(v.options.height);
    }
}

// The game's order around a Reset: the default-pool textures go first and
// come back afterwards; the shaders and the managed text texture survive.
// A Reset refused because the device is still lost is tried again later.
bool resetDevice(Viewer& v, const char* why) {
    v.display.unbindTextures();
    v.water.releaseTextures();
    UINT width, height;
    backBufferSize(v, &width, &height);
    const HRESULT result = v.display.reset(width, height);
    if (FAILED(result)) {
        if (result != D3DERR_DEVICELOST) fail(v, std::string("device Reset (") + why + ") failed with " + hresultText(result));
        return false;
    }
    v.window.resizePending = false;  // the back buffer now has the client's size
    if (!v.water.createTextures(v.display.device())) {
        fail(v, "the noise textures could not be created again after the device reset");
        return false;
    }
    std::printf("device reset (%s): %ux%u\n", why, v.display.width(), v.display.height());
    std::fflush(stdout);
    return true;
}

std::string screenshotName(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "swell-viewer-%03d.png", n);
    return text;
}

void perform(Viewer& v, Action action) {
    ParameterTable& table = v.water.table();
    if (applyToTable(action, table, v.defaults)) {
        if (action == Action::Pause)
            std::printf("%s = %s\n", table.entries[PARAM_PAUSED].name, table.getBool(PARAM_PAUSED) ? "true" : "false");
        else
            std::printf("%s\n", table.describe());
        // An octave count the generator treats otherwise than it reads.
        const std::string warning = tuning::octaveWarning(table.entries[PARAM_OCTAVES].value.i);
        if (table.selected == PARAM_OCTAVES && action != Action::Next && action != Action::Previous && !warning.empty())
            std::fprintf(stderr, "swell-viewer: %s\n", warning.c_str());
    } else {
        switch (action) {
        case Action::PrintTuning: std::printf("%s", tuningText(table, v.options).c_str()); break;
        case Action::Screenshot: v.screenshotPending = true; break;
        case Action::ResetDevice: resetDevice(v, "key"); break;
        case Action::Resize:
            v.followWindow = true;  // from now on the picture follows the window
            v.window.toggleSize(v.options.width, v.options.height);
            break;
        case Action::MinimiseRestore: v.window.minimiseAndRestore(); break;
        case Action::Quit: v.quit = true; break;
        default: break;
        }
    }
    std::fflush(stdout);
}

std::vector<std::string> overlayLines(Viewer& v, int pictureWidth) {
    ParameterTable& table = v.water.table();
    const TextOverlay& overlay = v.display.overlay();
    // Entries are numbered from 0, as the README's table numbers them.
    char entry[96];
    std::snprintf(entry, sizeof entry, "#%d of 0-%d: ", table.selected, static_cast<int>(PARAM_COUNT) - 1);
    std::vector<std::string> lines = {std::string(entry) + table.describe() + "  (" + stepText(table) + ")"};
    // The cost and the key hints, each in as many lines as the picture's
    // width needs.
    const int room = std::min(overlay.lineRoom(), pictureWidth - 8);
    const auto addWrapped = [&](const std::vector<std::string>& pieces, const char* gap) {
        std::string line;
        for (const std::string& piece : pieces) {
            const std::string longer = line.empty() ? piece : line + gap + piece;
            if (!line.empty() && overlay.textWidth(longer) > room) {
                lines.push_back(line);
                line = piece;
            } else {
                line = longer;
            }
        }
        if (!line.empty()) lines.push_back(line);
    };
    char total[48], locks[48], own[48];
    std::snprintf(total, sizeof total, "update %.0f us per frame:", v.cost.shown());
    std::snprintf(locks, sizeof locks, "%.0f us in the device's locks,", v.cost.shownLocks());
    std::snprintf(own, sizeof own, "%.0f us own work", v.cost.shown() - v.cost.shownLocks());
    std::vector<std::string> cost = {total, locks, own};
    if (table.getBool(PARAM_PAUSED)) cost.push_back("(animation paused)");
    addWrapped(cost, " ");
    addWrapped(keyHints(), "   ");
    return lines;
}

// The S key: the next swell-viewer-NNN.png whose name is free, so that no
// earlier screenshot (of this session or another) is overwritten.
void saveNumberedScreenshot(Viewer& v) {
    for (int tries = 0; tries < 1000; ++tries) {
        const std::string path = screenshotName(++v.screenshotNumber);
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        std::string error;
        if (v.display.writeScreenshot(path, false, error)) return;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {  // not a name taken meanwhile
            fail(v, "screenshot: " + error);
            return;
        }
    }
    fail(v, "screenshot: no free name swell-viewer-NNN.png is left in the working directory");
}

// The table's look with the options' wind, blown since the set-up (on the
// script's clock in scripted mode, as swell-preview's frames are).
render::WaterLook viewerLook(const Viewer& v) {
    return tuning::lookOf(v.water.table(), v.options,
                          static_cast<float>(static_cast<std::uint32_t>(v.nowMs - v.startClockMs)) / 1000.0f);
}

void drawFrame(Viewer& v, bool lastFrame) {
    const std::vector<std::string> lines =
        v.options.clean ? std::vector<std::string>{} : overlayLines(v, static_cast<int>(v.display.width()));
    v.display.draw(v.water, viewerLook(v), v.options.clean, lines);

    if (v.screenshotPending) {
        v.screenshotPending = false;
        saveNumberedScreenshot(v);
    }
    std::string error;
    if (lastFrame && !v.options.screenshot.empty() && !v.display.writeScreenshot(v.options.screenshot, true, error))
        fail(v, "screenshot: " + error);
    if (lastFrame && !v.options.texels.empty() && !v.quit && !saveTexels(v.water, v.options.texels, error))
        fail(v, "--texels: " + error);
}

void run(Viewer& v) {
    int frame = 0;
    bool keyPlayed = false;
    int lostWaits = 0;
    while (v.window.pump() && !v.quit) {
        while (!v.window.typed.empty() && !v.quitting()) {
            const Action action = v.window.typed.front();
            v.window.typed.pop_front();
            perform(v, action);
        }
        if (v.scripted && frame < static_cast<int>(v.options.keys.size()) && v.options.keys[frame] != '.' && !keyPlayed) {
            keyPlayed = true;  // once, even when the frame has to wait for the device
            perform(v, actionForChar(v.options.keys[frame]));
        }
        if (v.quitting()) break;
        if (v.window.minimised) {
            Sleep(50);
            continue;
        }
        const HRESULT level = v.display.device()->TestCooperativeLevel();
        const bool waiting = level == D3DERR_DEVICELOST || (level == D3DERR_DEVICENOTRESET && !resetDevice(v, "lost"));
        if (waiting) {
            // A script has no user to bring the device back: it gives up.
            if (v.scripted && ++lostWaits > kMaxLostWaits) fail(v, "the device stayed lost");
            Sleep(50);
            continue;
        }
        lostWaits = 0;
        Window& w = v.window;
        if (w.resizePending && !v.followWindow) w.resizePending = false;  // the script keeps its size
        if (w.resizePending) {
            w.resizePending = false;
            if (static_cast<UINT>(w.pendingWidth) != v.display.width() ||
                static_cast<UINT>(w.pendingHeight) != v.display.height())
                resetDevice(v, "resize");
        }
        if (v.quitting()) break;

        // A script runs on swell-preview's steady clock schedule; otherwise
        // the clock is read once per frame.
        std::uint32_t& nowMs = v.nowMs;
        if (v.scripted) {
            if (frame == v.options.forceResetAt && !resetDevice(v, ("forced at frame " + std::to_string(frame)).c_str()))
                fail(v, "the forced device reset did not succeed");
            if (v.quitting()) break;
            nowMs = updateTimeMs(frame + 1, v.options.fps);
        } else {
            nowMs = readClockMs();
        }

        // --time holds the water at that moment: a seek, no updates.
        if (!v.options.time) v.cost.time([&] { v.water.update(nowMs); });
        const bool lastFrame = v.scripted && frame + 1 == v.options.frames;
        drawFrame(v, lastFrame);
        if (v.quitting()) break;
        v.display.device()->Present(nullptr, nullptr, nullptr, nullptr);  // a lost device shows at the next test
        ++frame;
        keyPlayed = false;
        if (lastFrame) break;
    }
    v.cost.printTotal();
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

    if (!v.window.create(v.options.width, v.options.height)) {
        std::fprintf(stderr, "swell-viewer: the window could not be created\n");
        return kExitFailure;
    }
    std::string error;
    UINT width, height;
    backBufferSize(v, &width, &height);
    if (!v.display.create(v.window.handle(), width, height, v.scripted, error)) {
        std::fprintf(stderr, "swell-viewer: %s\n", error.c_str());
        return kExitFailure;
    }

    // Set up as Noiseinit sets up (with a smoothed step of its own), then
    // the --set values, which the construction does not read. A script's
    // clock starts at 0.
    v.startClockMs = v.scripted ? 0 : readClockMs();
    v.nowMs = v.startClockMs;
    const bool made = v.water.create(
        v.options.water, {.clockMs = v.startClockMs,
                          .frames = WaterFrames::deviceTextures,
                          .device = v.display.device(),
                          .seed = v.options.seed});
    if (made) {
        v.defaults = v.water.table();
        tuning::applySettings(v.water.table(), v.options.settings);
        if (v.options.time) v.water.seek(*v.options.time);
    }
    if (!made || v.water.texture(0) == nullptr || v.water.texture(1) == nullptr) {
        std::fprintf(stderr, "swell-viewer: the generator or its textures could not be created\n");
        return kExitFailure;
    }
    if (!render::timeTextureLocks(v.water.texture(0)))
        std::fprintf(stderr, "swell-viewer: the texture locks cannot be timed; their share shows as 0\n");

    // Where the desktop gives the window another client area than asked for,
    // say so: a script's picture keeps the size asked for, an interactive
    // one follows the window.
    UINT clientWidth = 0, clientHeight = 0;
    v.window.clientSize(&clientWidth, &clientHeight);
    if (static_cast<int>(clientWidth) != v.options.width || static_cast<int>(clientHeight) != v.options.height)
        std::fprintf(stderr, "swell-viewer: the window's client area is %ux%u, not the %dx%d asked for (the desktop sets it); %s\n",
                     clientWidth, clientHeight, v.options.width, v.options.height,
                     v.scripted ? "the picture keeps the size asked for" : "the picture follows the window");

    run(v);

    v.display.unbindTextures();
    v.water.destroy();
    return v.exitCode;
}

}  // namespace
}  // namespace swell::viewer

int main(int argc, char** argv) {
    if (int status = 0; swell::answerVersion(argc, argv, "swell-viewer", status)) return status;
    std::vector<std::string> args(argv + 1, argv + argc);
    return swell::viewer::viewerMain(args);
}
