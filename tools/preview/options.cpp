#include "preview/options.h"

#include <cstdio>

#include "common/cli/command_line.h"
#include "preview/output_folder.h"
#include "preview/run.h"

namespace swell::preview {
namespace {

using tuning::parseFloat;
using tuning::parseInt;
using tuning::quoted;

bool parsePoint(const std::string& text, float& x, float& z, std::string& error) {
    const std::size_t comma = text.find(',');
    std::string why;
    if (comma == std::string::npos || !parseFloat(text.substr(0, comma), x, why) ||
        !parseFloat(text.substr(comma + 1), z, why)) {
        error = "--at: expected X,Z (two numbers), not " + quoted(text);
        return false;
    }
    return true;
}

// A number as a message shows it.
std::string shortNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    bool sawAt = false;
    const char* scheduleOption = nullptr;  // --frames or --fps, which --time replaces

    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };

    cli::CommandLine line;
    // --help anywhere an option may stand (not as another option's value)
    // wins over everything else.
    if (line.asksForHelp(args)) {
        o.mode = Mode::Help;
        result.ok = true;
        return result;
    }

    tuning::addInitOptions(line, o);
    line.word("probe", [&] { o.mode = Mode::Probe; });
    line.flag("--setup", [&] { o.setup = true; });
    auto integer = [](std::int32_t& field, auto check) {
        return [&field, check](const std::string& name, const std::string& value) -> std::string {
            std::string why;
            if (!parseInt(value, field, why)) return name + ": " + why;
            return check(name, field);
        };
    };
    line.value("--frames", integer(o.frames, [&](const std::string&, std::int32_t frames) -> std::string {
                   scheduleOption = "--frames";
                   if (frames >= 0) return {};
                   return "--frames: the number of updates cannot be negative (got " + std::to_string(frames) + ")";
               }));
    line.value("--every", integer(o.every, [](const std::string&, std::int32_t every) -> std::string {
                   if (every >= 1) return {};
                   return "--every: must be at least 1 (got " + std::to_string(every) + ")";
               }));
    const auto pictureSide = [&o](const std::string& name, std::int32_t side) -> std::string {
        o.sizeGiven = true;
        if (side >= tuning::kMinPictureSide && side <= tuning::kMaxPictureSide) return {};
        return name + ": the picture side must be " + std::to_string(tuning::kMinPictureSide) + " to " +
               std::to_string(tuning::kMaxPictureSide) + " pixels (got " + std::to_string(side) + ")";
    };
    line.value("--width", integer(o.width, pictureSide));
    line.value("--height", integer(o.height, pictureSide));
    line.value("--fps", [&](const std::string& name, const std::string& value) -> std::string {
        scheduleOption = "--fps";
        std::string why;
        if (!parseFloat(value, o.fps, why)) return name + ": " + why;
        if (!(o.fps > 0.0f)) return "--fps: the frame rate must be above zero (got " + shortNumber(o.fps) + ")";
        return {};
    });
    line.value("--out", [&](const std::string&, const std::string& value) -> std::string {
        o.out = value;
        if (o.out.empty()) return "--out: the folder name is empty";
        return {};
    });
    line.value("--at", [&](const std::string&, const std::string& value) -> std::string {
        sawAt = true;
        std::string error;
        if (!parsePoint(value, o.atX, o.atZ, error)) return error;
        return {};
    });
    if (std::string error = line.parse(args); !error.empty()) return fail(error);

    if (o.mode == Mode::Probe && !sawAt) return fail("probe needs --at X,Z");
    if (o.mode != Mode::Probe && sawAt) return fail("--at is only for 'probe'");
    if (o.mode == Mode::Probe && o.setup) return fail("--setup is not for 'probe', whose standard output is the CSV");
    if (o.time && o.mode == Mode::Probe) return fail("--time is not for 'probe', which follows the clock schedule");
    if (o.time && scheduleOption != nullptr)
        return fail(std::string("--time replaces the clock schedule: give ") + scheduleOption +
                    " or --time, not both");
    if (o.time) o.frames = 0;  // the one moment, and no animation frames
    if (o.mode == Mode::Images) {
        const std::int64_t kept = o.frames / o.every;
        if (kept > kMaxAnimationFrames)
            return fail("--frames " + std::to_string(o.frames) + " with --every " + std::to_string(o.every) +
                        " keeps " + std::to_string(kept) + " animation frames, more than " +
                        std::to_string(kMaxAnimationFrames) + ": raise --every");
        const std::int64_t bytes = kept * frameWidth(o) * frameHeight(o) * 3;
        if (bytes > kMaxKeptFrameBytes)
            return fail(std::to_string(kept) + " animation frames of " + std::to_string(frameWidth(o)) + " x " +
                        std::to_string(frameHeight(o)) + " would take " + std::to_string(bytes >> 20) +
                        " MiB, more than " + std::to_string(kMaxKeptFrameBytes >> 20) +
                        " MiB: lower --width and --height or raise --every");
    }
    if (!tuning::checkSettings(o, result.error)) return result;
    result.ok = true;
    return result;
}

std::int32_t frameWidth(const Options& options) { return options.sizeGiven ? options.width : kFrameWidth; }
std::int32_t frameHeight(const Options& options) { return options.sizeGiven ? options.height : kFrameHeight; }

std::string usageText() {
    const Options d;
    char buffer[8192];
    std::snprintf(buffer, sizeof buffer,
                  "usage: swell-preview [options]\n"
                  "       swell-preview probe --at X,Z [options]\n"
                  "\n"
                  "Runs the noise generator and its textures on an in-memory device with a\n"
                  "steady clock and writes PNG images (and an animated GIF) of the water.\n"
                  "'probe' prints the height at world position (X, Z) after each update as\n"
                  "CSV on standard output and writes a plot of it.\n"
                  "\n"
                  "Generator (the plug-in's initialisation arguments):\n"
                  "  --size N        grid size                         (default %d)\n"
                  "                  It sizes only the generator's vertex grid, which\n"
                  "                  nothing here draws: the images are the same for\n"
                  "                  every size.\n"
                  "  --octaves N     number of octaves                 (default %d)\n"
                  "                  1 to 32 are animated; below 1 none, above 32 only 32\n"
                  "                  (a warning says so); the textures show octaves 0 to 7\n"
                  "  --falloff F     amplitude ratio between octaves   (default %g)\n"
                  "  --speed F       animation speed                   (default %g)\n"
                  "  --multiplier F  speed ratio between octaves       (default %g)\n"
                  "  --set \"Name=value\"  give a table entry a value (repeatable; bools take\n"
                  "                  true or false, integers whole numbers, floats numbers)\n"
                  "  --wind-direction F  the water material's wind: radians about the up\n"
                  "                  axis from +x towards +z      (default 0)\n"
                  "  --wind-speed F  its speed in world units per second; the shaded\n"
                  "                  water drifts with it           (default 0)\n"
                  "  --seed N        the water of swell_create_seeded with seed N (0 to\n"
                  "                  4294967295); without it, the plug-in's own water\n"
                  "  --time T        the water at animation time T (base-frame steps),\n"
                  "                  by a seek: it replaces --frames and --fps and writes\n"
                  "                  that one moment's images; the wind has blown for\n"
                  "                  T / speed seconds (\"Animation speed\"; 0 if not above 0)\n"
                  "  --yaw F         the camera's heading: radians about the up axis from\n"
                  "                  +x towards +z                 (default %g)\n"
                  "  --distance F    world units from the camera to the water it looks at\n"
                  "                  and orbits, along the water; it looks down at\n"
                  "                  atan(elevation / distance)    (default %g)\n"
                  "\n"
                  "Run:\n"
                  "  --frames N      updates to run                    (default %d)\n"
                  "  --fps F         update rate: update k reads floor(k * 1000 / F) ms\n"
                  "                                                    (default %g)\n"
                  "  --every N       every N-th update is an animation frame (default %d;\n"
                  "                  at most %d frames are kept)\n"
                  "  --width W       picture width, %d to %d         (default %d)\n"
                  "  --height H      picture height, %d to %d        (default %d)\n"
                  "                  for shaded.png; given, also for the animation frames,\n"
                  "                  the contact sheet's frames and the GIF (else %d x %d)\n"
                  "  --out DIR       output folder, made if missing    (default %s);\n"
                  "                  each run lists what it wrote there in the folder's\n"
                  "                  %s; the next run removes only\n"
                  "                  the listed files it does not write again and that\n"
                  "                  are unchanged since. Nothing else is touched,\n"
                  "                  whatever its name\n"
                  "  --at X,Z        probe: the world position to query. The height query\n"
                  "                  sums only complete groups of four octaves, so with\n"
                  "                  fewer than four octaves probe prints 0 (a warning\n"
                  "                  says so), and octaves beyond the last full group of\n"
                  "                  four (or beyond 16) add nothing to it\n"
                  "  --setup         also print the set-up for a game (the Noiseinit call and\n"
                  "                  the mesh material's constants of this tuning) and\n"
                  "                  write it to setup.txt in the output folder\n"
                  "  --help          this text\n"
                  "  --version       the version and the licence (the only argument)\n"
                  "\n"
                  "Table entries for --set (number from 0, name, kind, default, range and unit;\n"
                  "a value outside the range is refused):\n",
                  d.water.size, d.water.octaves, static_cast<double>(d.water.falloff),
                  static_cast<double>(d.water.speed), static_cast<double>(d.water.multiplier),
                  static_cast<double>(d.yaw), static_cast<double>(d.distance), d.frames, static_cast<double>(d.fps),
                  d.every,
                  kMaxAnimationFrames, tuning::kMinPictureSide, tuning::kMaxPictureSide, d.width,
                  tuning::kMinPictureSide, tuning::kMaxPictureSide, d.height, kFrameWidth, kFrameHeight,
                  d.out.c_str(), kManifestFile);
    std::string text = buffer;

    text += tuning::entryListing(d.water);
    text +=
        "\n"
        "The shaded view is what examples/water.hlsl draws and swell-viewer shows, with\n"
        "the same camera: it uses \"Noise strength\", \"Noise scale\", \"Projector\n"
        "elevation\" (camera height), \"Sun location vertical\" and \"Sun location\n"
        "horizontal\" (angles in radians), \"Sun shininess\", \"Sun strength\" and the\n"
        "water colour.\n";
    return text;
}

std::vector<std::string> warnings(const Options& options) {
    std::vector<std::string> lines;
    const std::int32_t octaves = tuning::octaveEntry(options);
    if (const std::string w = tuning::octaveWarning(octaves); !w.empty()) lines.push_back(w);
    if (options.mode == Mode::Probe && octaves < 4)
        lines.push_back("warning: probe with " + std::to_string(octaves) +
                        " octaves prints 0 for every update: the height query sums only complete groups of four "
                        "octaves");
    return lines;
}

}  // namespace swell::preview
