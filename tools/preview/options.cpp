/*
 * Turns the program's arguments into checked Options, and produces the help text and the warnings
 * that go with them. The handlers of the option table store straight into the Options and tracking
 * variables they capture by reference, so those must live as long as the table is used.
 * parseArguments looks for a help request, then runs the table, then checks the rules that involve
 * more than one option. usageText builds the same table on default Options and asks it only for
 * its text.
 */
#include "preview/options.h"

#include "common/cli/command_line.h"
#include "preview/output_folder.h"
#include "preview/run.h"

namespace swell::preview {
namespace {

using tuning::parseFloat;
using tuning::parseInt;
using tuning::quoted;
using tuning::shortNumber;

// Splits at the first comma, so a second one stays in the Z part for parseFloat to judge. The
// reasons parseFloat gives are dropped for one message that quotes the whole argument. `x` may
// already be stored when Z is refused.
bool parsePoint(const std::string& text, float& x, float& z, std::string& error) {
    const std::size_t comma = text.find(',');
    std::string why;
    // The test for a missing comma must come first: npos + 1 wraps to 0, and the whole text would
    // then be read as Z.
    if (comma == std::string::npos || !parseFloat(text.substr(0, comma), x, why) ||
        !parseFloat(text.substr(comma + 1), z, why)) {
        error = "--at: expected X,Z (two numbers), not " + quoted(text);
        return false;
    }
    return true;
}

// The preview's options, each one row with its --help line: what
// parseArguments reads and what usageText lists are the same table.
// `scheduleOption` is set to --frames or --fps when one is given, which
// --time replaces.
void addOptions(cli::CommandLine& line, Options& o, bool& sawAt, const char*& scheduleOption) {
    // The rows below read their defaults out of `o` while they are being built, before any handler
    // has run. `o` must therefore still hold its initial values here, or the help would show
    // something else as the default.
    line.section("Generator (the plug-in's initialisation arguments):");
    tuning::addInitOptions(line, o);
    line.section("Run:");
    line.word("probe", [&o] { o.mode = Mode::Probe; });
    // Makes a handler that parses into `field` and then lets `check` judge the stored number. An
    // empty string means accepted. The handler is called after addOptions has returned, so it
    // holds `check` by copy and refers to the field of the caller's Options.
    auto integer = [](std::int32_t& field, auto check) {
        return [&field, check](const std::string& name, const std::string& value) -> std::string {
            std::string why;
            if (!parseInt(value, field, why)) return name + ": " + why;
            return check(name, field);
        };
    };
    line.value("--frames", integer(o.frames, [&scheduleOption](const std::string&, std::int32_t frames) -> std::string {
                   // With both --frames and --fps given, the later one is remembered, which is
                   // enough to name one of them in the conflict with --time.
                   scheduleOption = "--frames";
                   if (frames >= 0) return {};
                   return "--frames: the number of updates cannot be negative (got " + std::to_string(frames) + ")";
               }),
               {"N", "updates to run (default " + std::to_string(o.frames) +
                         "); --time replaces them and --fps with one moment, whose images the run writes"});
    line.value("--every", integer(o.every, [](const std::string&, std::int32_t every) -> std::string {
                   // parseArguments divides by this value, so zero must be refused here.
                   if (every >= 1) return {};
                   return "--every: must be at least 1 (got " + std::to_string(every) + ")";
               }),
               {"N", "every N-th update is an animation frame (default " + std::to_string(o.every) + "; at most " +
                         std::to_string(kMaxAnimationFrames) + " frames are kept)"});
    const auto pictureSide = [&o](const std::string& name, std::int32_t side) -> std::string {
        // A flag is needed because `--width 640` equals the default and could not be told from no
        // option at all.
        o.sizeGiven = true;
        if (side >= tuning::kMinPictureSide && side <= tuning::kMaxPictureSide) return {};
        return name + ": the picture side must be " + std::to_string(tuning::kMinPictureSide) + " to " +
               std::to_string(tuning::kMaxPictureSide) + " pixels (got " + std::to_string(side) + ")";
    };
    const std::string sides = std::to_string(tuning::kMinPictureSide) + " to " + std::to_string(tuning::kMaxPictureSide);
    line.value("--width", integer(o.width, pictureSide),
               {"W", "picture width, " + sides + " (default " + std::to_string(o.width) + ")"});
    line.value("--height", integer(o.height, pictureSide),
               {"H", "picture height, " + sides + " (default " + std::to_string(o.height) +
                         "), for shaded.png; given, also for the animation frames, the contact sheet's frames and "
                         "the GIF (else " + std::to_string(kFrameWidth) + " x " + std::to_string(kFrameHeight) + ")"});
    line.value("--fps", [&o, &scheduleOption](const std::string& name, const std::string& value) -> std::string {
        scheduleOption = "--fps";
        std::string why;
        if (!parseFloat(value, o.fps, why)) return name + ": " + why;
        // Written as a negated comparison so that a NaN, which compares false with everything,
        // would be refused too.
        if (!(o.fps > 0.0f)) return "--fps: the frame rate must be above zero (got " + shortNumber(o.fps) + ")";
        return {};
    }, {"F", "update rate: update k reads floor(k * 1000 / F) ms (default " + shortNumber(o.fps) + ")"});
    line.value("--out", [&o](const std::string&, const std::string& value) -> std::string {
        o.out = value;
        if (o.out.empty()) return "--out: the folder name is empty";
        return {};
    }, {"DIR", "output folder, made if missing (default " + o.out + "); each run lists what it wrote there in the "
               "folder's " + std::string(kManifestFile) + "; the next run removes only the listed files it does not "
               "write again and that are unchanged since. Nothing else is touched, whatever its name: a run whose output "
               "name such a file takes stops before it writes anything"});
    line.value("--at", [&o, &sawAt](const std::string&, const std::string& value) -> std::string {
        // Noted separately because 0,0 is a valid point and also the default, so the coordinates
        // cannot show whether --at was given.
        sawAt = true;
        std::string error;
        if (!parsePoint(value, o.atX, o.atZ, error)) return error;
        return {};
    }, {"X,Z", "probe: the world position to query. The height query sums only complete groups of four octaves, so "
               "with fewer than four octaves probe prints 0 (a warning says so), and octaves beyond the last full "
               "group of four (or beyond 16) add nothing to it"});
    line.flag("--setup", [&o] { o.setup = true; },
              {"", "also print the set-up for a game (the Noiseinit call and the mesh material's constants of this "
                   "tuning) and write it to setup.txt in the output folder"});
    // These two rows only add help lines: parseArguments handles --help through asksForHelp, and
    // main answers --version before it parses anything.
    line.note("--help", {"", "this text"});
    line.note("--version", {"", "the version and the licence (the only argument)"});
}

}  // namespace

// The options in the result are meaningful only when `ok` is true; after a failure they keep
// whatever the handlers had stored by then.
ParseResult parseArguments(const std::vector<std::string>& args, const std::vector<Withheld>& withheld) {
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

    addOptions(line, o, sawAt, scheduleOption);
    for (const Withheld& w : withheld) line.withhold(w.name, w.refusal);
    if (std::string error = line.parse(args); !error.empty()) return fail(error);

    // The rules between options wait until the whole line is parsed, so they hold whichever order
    // the arguments came in.
    if (o.mode == Mode::Probe && !sawAt) return fail("probe needs --at X,Z");
    if (o.mode != Mode::Probe && sawAt) return fail("--at is only for 'probe'");
    if (o.mode == Mode::Probe && o.setup) return fail("--setup is not for 'probe', whose standard output is the CSV");
    if (o.time && o.mode == Mode::Probe) return fail("--time is not for 'probe', which follows the clock schedule");
    // Tests whether an option was given, not its value: `--frames 240` conflicts with --time
    // although 240 is the default.
    if (o.time && scheduleOption != nullptr)
        return fail(std::string("--time replaces the clock schedule: give ") + scheduleOption +
                    " or --time, not both");
    // Must come before the limits below: left at the default, 240 / 4 would count 60 animation
    // frames that this run does not keep.
    if (o.time) o.frames = 0;  // the one moment, and no animation frames
    if (o.mode == Mode::Images) {
        // Whole division, as a last incomplete step keeps no frame: with --every 4, 1027 updates
        // keep 256 frames and pass, while 1028 keep 257 and are refused.
        const std::int64_t kept = o.frames / o.every;
        if (kept > kMaxAnimationFrames)
            return fail("--frames " + std::to_string(o.frames) + " with --every " + std::to_string(o.every) +
                        " keeps " + std::to_string(kept) + " animation frames, more than " +
                        std::to_string(kMaxAnimationFrames) + ": raise --every");
        // Three bytes per pixel; the defaults give 60 * 320 * 180 * 3 = 10,368,000. `kept` is 64
        // bits wide and stands first, so the whole product is computed in 64 bits.
        const std::int64_t bytes = kept * frameWidth(o) * frameHeight(o) * 3;
        if (bytes > kMaxKeptFrameBytes)
            return fail(std::to_string(kept) + " animation frames of " + std::to_string(frameWidth(o)) + " x " +
                        std::to_string(frameHeight(o)) + " would take " + std::to_string(bytes >> 20) +
                        " MiB, more than " + std::to_string(kMaxKeptFrameBytes >> 20) +
                        " MiB: lower --width and --height or raise --every");
    }
    // Writes its own message into the result, so fail() is not used. `ok` is set only after this
    // last check has passed.
    if (!tuning::checkSettings(o, result.error)) return result;
    result.ok = true;
    return result;
}

// One flag switches both sides: `--width 640` alone gives frames of 640 x 360, taking the default
// height of the shaded view and not kFrameHeight.
std::int32_t frameWidth(const Options& options) { return options.sizeGiven ? options.width : kFrameWidth; }
std::int32_t frameHeight(const Options& options) { return options.sizeGiven ? options.height : kFrameHeight; }

// The table is built on a fresh Options and never parses, so no handler runs; the two tracking
// variables exist only to be bound.
std::string usageText() {
    Options d;
    bool sawAt = false;
    const char* scheduleOption = nullptr;
    cli::CommandLine line;
    addOptions(line, d, sawAt, scheduleOption);
    std::string text =
        "usage: swell-preview [options]\n"
        "       swell-preview probe --at X,Z [options]\n"
        "\n"
        "Runs the noise generator and its textures on an in-memory device with a\n"
        "steady clock and writes PNG images (and an animated GIF) of the water.\n"
        "'probe' prints the height at world position (X, Z) after each update as\n"
        "CSV on standard output and writes a plot of it.\n"
        "\n" +
        line.helpText() +
        "\n"
        "Table entries for --set (number from 0, name, kind, default, range and unit;\n"
        "a value outside the range is refused):\n";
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

// These lines do not stop a run: main prints them to standard error before it starts, which keeps
// them out of the probe's CSV.
std::vector<std::string> warnings(const Options& options) {
    std::vector<std::string> lines;
    const std::int32_t octaves = tuning::octaveEntry(options);
    if (const std::string w = tuning::octaveWarning(octaves); !w.empty()) lines.push_back(w);
    // Three octaves hold no complete group of four, so the sum is empty. Five hold one group, so
    // no line is added here, though the fifth octave contributes nothing.
    if (options.mode == Mode::Probe && octaves < 4)
        lines.push_back("warning: probe with " + std::to_string(octaves) +
                        " octaves prints 0 for every update: the height query sums only complete groups of four "
                        "octaves");
    return lines;
}

}  // namespace swell::preview
