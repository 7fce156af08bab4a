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
#include <vector>

#include "host_runs.h"
#include "common/cli/command_line.h"
#include "common/tuning_options.h"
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
    swell::cli::CommandLine line;
    line.flag("--recording", [&] { mode = Mode::Recording; });
    line.flag("--fp-environment", [&] { mode = Mode::FpEnvironment; });
    line.flag("--refusing-heap", [&] { mode = Mode::RefusingHeap; });
    line.flag("--real", [&] { mode = Mode::Real; });
    line.flag("--render", [&] {
        options.render = true;
        if (mode == Mode::None) mode = Mode::Real;
    });
    line.value("--out", [&](const std::string&, const std::string& value) {
        options.outDir = value;
        return std::string();
    });
    line.value("--texels", [&](const std::string&, const std::string& value) {
        mode = Mode::Texels;
        options.outDir = value;
        return std::string();
    });
    line.value("--frames", [&](const std::string& name, const std::string& value) -> std::string {
        std::int32_t frames = 0;
        std::string why;
        if (!swell::tuning::parseInt(value, frames, why)) return name + ": " + why;
        if (frames < 0) return name + ": the number of updates cannot be negative";
        options.frames = frames;
        return {};
    });
    line.value("--fps", [&](const std::string& name, const std::string& value) -> std::string {
        std::string why;
        if (!swell::tuning::parseFloat(value, options.fps, why)) return name + ": " + why;
        if (!(options.fps > 0.0f)) return name + ": the frame rate must be above zero";
        return {};
    });
    swell::tuning::Tuning& arguments = options.arguments;
    for (const char* name : {"--size", "--octaves", "--falloff", "--speed", "--multiplier"}) {
        line.value(name, [&arguments](const std::string& option, const std::string& value) {
            std::string error;
            swell::tuning::parseInitOption(option, value, arguments, error);
            return error;
        });
    }
    line.value("--time", [&](const std::string& name, const std::string& value) -> std::string {
        std::int32_t frames = 0;
        std::string why;
        if (!swell::tuning::parseInt(value, frames, why) || frames < 1 || frames > 1000000)
            return name + ": " + swell::tuning::quoted(value) + " is not a whole number from 1 to 1000000";
        options.timedFrames = frames;
        return {};
    });
    line.value("--work", [&](const std::string& name, const std::string& value) -> std::string {
        float us = 0.0f;
        std::string why;
        if (!swell::tuning::parseFloat(value, us, why) || !(us >= 0.0f && us <= 100000.0f))
            return name + ": " + swell::tuning::quoted(value) + " is not a number of microseconds from 0 to 100000";
        options.gameWorkUs = us;
        return {};
    });
    if (const std::string refusal = line.parse(std::vector<std::string>(argv + 1, argv + argc)); !refusal.empty()) {
        std::fprintf(stderr, "swell-host: %s\n", refusal.c_str());
        return usage();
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
