// swell-host: plays the host engine for swell.dll.
//
//   swell-host --recording           the DLL on a recording memory device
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
#include "version_option.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: swell-host --recording | --real [--render] [--out DIR] [--time FRAMES [--work US]] | --version\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (swell::answerVersion(argc, argv, "swell-host")) return 0;
    enum class Mode { None, Recording, Real } mode = Mode::None;
    swell::host::HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--recording") {
            mode = Mode::Recording;
        } else if (arg == "--real") {
            mode = Mode::Real;
        } else if (arg == "--render") {
            options.render = true;
            if (mode == Mode::None) mode = Mode::Real;
        } else if (arg == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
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
            if (!options.outDir.empty() || options.timedFrames != 0 || options.render || options.gameWorkUs != 1000.0)
                return usage();
            return swell::host::runRecording(options);
        case Mode::Real:
            return swell::host::runRealDevice(options);
        case Mode::None:
            break;
    }
    return usage();
}
