// swell-host: plays the host engine for swell.dll.
//
//   swell-host --recording           the DLL on a recording memory device
//   swell-host --fp-environment      the DLL called with the host's
//                                    floating-point words set against it
//   swell-host --refusing-heap       the DLL on a C heap that refuses
//   swell-host --real [--render] [--out DIR] [--time N [--work US]]
//                                    the DLL on a Direct3D 9 device; DIR gets
//                                    PNGs of both textures and of the animation,
//                                    N NoiseUpdate calls are timed (split into
//                                    the time inside the device's LockRect and
//                                    UnlockRect and the plug-in's own work;
//                                    with --render also in N drawn frames,
//                                    NoiseUpdate before and after US µs of the
//                                    game's CPU work, 1000 by default); --render
//                                    also draws lit water from the textures
//                                    the bitmaps hold, checks the frames and
//                                    writes render_0..3.png and render.png
//   swell-host --render [...]        the same as --real --render
//   swell-host --texels DIR [--frames N] [--fps F] [--size N] [--octaves N]
//              [--falloff F] [--speed F] [--multiplier F]
//                                    the DLL on the memory device on
//                                    swell-preview's clock schedule; DIR gets
//                                    level 0 of both textures as 16-bit PNGs
//   swell-host --version             the version
//
// Either way the DLL is bound through an engine block, driven by its exported
// names in the script's order with a scripted clock, and every texel it writes
// is compared with the library linked into this program. The exit code is 0
// when everything matched, 1 on a mismatch, 2 when the run could not start.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_runs.h"
#include "common/version_option.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: swell-host --recording | --fp-environment | --refusing-heap\n"
                 "       swell-host --real [--render] [--out DIR] [--time FRAMES [--work US]]\n"
                 "       swell-host --texels DIR [--frames N] [--fps F] [--size N] [--octaves N] [--falloff F]\n"
                 "                  [--speed F] [--multiplier F]\n"
                 "       swell-host --version\n");
    return 2;
}

// The memory-device runs take none of the real device's options.
bool runsAlone(const swell::host::HostOptions& options) {
    return options.outDir.empty() && options.timedFrames == 0 && !options.render && options.gameWorkUs == 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (int status = 0; swell::answerVersion(argc, argv, "swell-host", status)) return status;
    enum class Mode { None, Recording, FpEnvironment, RefusingHeap, Real, Texels } mode = Mode::None;
    swell::host::HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--recording") {
            mode = Mode::Recording;
        } else if (arg == "--fp-environment") {
            mode = Mode::FpEnvironment;
        } else if (arg == "--refusing-heap") {
            mode = Mode::RefusingHeap;
        } else if (arg == "--real") {
            mode = Mode::Real;
        } else if (arg == "--render") {
            options.render = true;
            if (mode == Mode::None) mode = Mode::Real;
        } else if (arg == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (arg == "--texels" && i + 1 < argc) {
            mode = Mode::Texels;
            options.outDir = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            std::int32_t frames = 0;
            std::string why;
            if (!swell::tuning::parseInt(argv[++i], frames, why) || frames < 0) return usage();
            options.frames = frames;
        } else if (arg == "--fps" && i + 1 < argc) {
            std::string why;
            if (!swell::tuning::parseFloat(argv[++i], options.fps, why) || !(options.fps > 0.0f)) return usage();
        } else if (swell::tuning::isInitOption(arg) && arg != "--set" && i + 1 < argc) {
            std::string error;
            if (!swell::tuning::parseInitOption(arg, argv[++i], options.arguments, error)) {
                std::fprintf(stderr, "swell-host: %s\n", error.c_str());
                return 2;
            }
        } else if (arg == "--time" && i + 1 < argc) {
            char* end = nullptr;
            const long frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || frames < 1 || frames > 1000000) return usage();
            options.timedFrames = static_cast<int>(frames);
        } else if (arg == "--work" && i + 1 < argc) {
            char* end = nullptr;
            const double us = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || !(us >= 0.0 && us <= 100000.0)) return usage();
            options.gameWorkUs = us;
        } else {
            return usage();
        }
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    switch (mode) {
        case Mode::Recording:
            if (!runsAlone(options)) return usage();
            return swell::host::runRecording(options);
        case Mode::FpEnvironment:
            if (!runsAlone(options)) return usage();
            return swell::host::runFpEnvironment(options);
        case Mode::RefusingHeap:
            if (!runsAlone(options)) return usage();
            return swell::host::runRefusingHeap(options);
        case Mode::Real:
            return swell::host::runRealDevice(options);
        case Mode::Texels:
            return swell::host::runTexels(options);
        case Mode::None:
            break;
    }
    return usage();
}
