/*
 * Turns the command line into Options, builds the help text and writes a tuning back out as text.
 * Parsing has two stages: the handlers registered by addOptions check and store one value each,
 * then parseArguments tests the combinations once every option has been read. usageText runs the
 * same registration on a throwaway Options and adds the keys and the parameter table. tuningText
 * goes the other way, from a table as it stands to a set-up block and a swell-preview command
 * line.
 */
#include "viewer_options.h"

#include <cstdio>
#include <cstring>

#include "common/cli/command_line.h"
#include "params/parameter_description.h"
#include "common/setup_block.h"
#include "common/water_look.h"

#include "viewer_entries.h"
#include "viewer_keys.h"

namespace swell::viewer {
namespace {

constexpr int kMinSide = tuning::kMinPictureSide;
constexpr int kMaxSide = tuning::kMaxPictureSide;
// Upper bound for both --frames and --force-reset-at.
constexpr int kMaxFrames = 10000000;

using tuning::quoted;

// A whole number in the signed 32-bit range; the viewer's own options say
// the range they take when it is not.
bool parseInt(const std::string& text, std::int32_t& out) {
    std::string why;
    return tuning::parseInt(text, out, why);
}

// The same value as the setter that matches the kind would leave it (a bool
// is compared by its truth alone, as --set can only write 0 or 1).
bool sameValue(const Parameter& a, const Parameter& b) {
    // Only a.kind is looked at, so both parameters must be the same entry taken from two tables,
    // as tuningText passes them.
    switch (a.kind) {
    case KIND_BOOL: return (a.value.b != 0) == (b.value.b != 0);
    case KIND_INT: return a.value.i == b.value.i;
    // Compares the bits, not the numbers: 0.0 and -0.0 count as different, and a NaN equals an
    // identical NaN.
    case KIND_FLOAT: return std::memcmp(&a.value.f, &b.value.f, sizeof(float)) == 0;
    }
    // A kind not listed above counts as changed, so tuningText would print the entry rather than
    // drop it.
    return false;
}

// The viewer's options, each one row with its --help line: what
// parseArguments reads and what usageText lists are the same table.
void addOptions(cli::CommandLine& line, Options& o, bool& scripted) {
    // The handlers keep references to o and scripted, so both must outlive the parse. The help
    // lines quote the defaults from o while registering, so o must still hold its initial values
    // here.
    line.section("generator (as swell-preview):");
    tuning::addInitOptions(line, o);
    // Builds a handler for a whole number from low to high, both included. out is itself a
    // reference, so the capture stays bound to the caller's field after inRange returns.
    // marksScript may be null for options that do not by themselves ask for the scripted mode.
    auto inRange = [](std::int32_t low, std::int32_t high, int& out, bool* marksScript) {
        return [low, high, &out, marksScript](const std::string& name, const std::string& value) -> std::string {
            if (marksScript != nullptr) *marksScript = true;
            std::int32_t v = 0;
            // The field is written only when the whole test passes; a rejected value leaves it as
            // it was. An empty string returned means success, any other text is the error.
            if (parseInt(value, v) && v >= low && v <= high) {
                out = v;
                return {};
            }
            return name + ": " + quoted(value) + " is not a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high);
        };
    };
    // A file or folder name: any text but an empty one.
    auto name = [](const char* what, std::string& out, bool& marksScript) {
        return [what, &out, &marksScript](const std::string& option, const std::string& value) -> std::string {
            marksScript = true;
            if (value.empty()) return option + " needs " + what;
            out = value;
            return {};
        };
    };
    const std::string sides = std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
    line.section("picture:");
    // Width and height pass no script marker, because they apply to the interactive viewer as
    // well.
    line.value("--width", inRange(kMinSide, kMaxSide, o.width, nullptr),
               {"W", "the picture's width in pixels, " + sides + " (default " + std::to_string(o.width) + ")"});
    line.value("--height", inRange(kMinSide, kMaxSide, o.height, nullptr),
               {"H", "its height, " + sides + " (default " + std::to_string(o.height) +
                         "): the back buffer and the screenshot have this size even where the desktop makes the "
                         "window another (a line says so)"});
    line.flag("--clean", [&o] { o.clean = true; }, {"", "the water alone: no text and no texture insets"});
    line.section("scripted mode (for tests and pictures):");
    // The lowest value accepted is 1, so frames == 0 after parsing can only mean that the option
    // was not given. parseArguments relies on this.
    line.value("--frames", inRange(1, kMaxFrames, o.frames, nullptr), {"N", "render N frames, then exit"});
    line.value("--keys", [&o, &scripted](const std::string&, const std::string& value) -> std::string {
        // The whole script is checked before anything is stored, and the error quotes the first
        // character that is no key.
        for (char c : value)
            if (!isScriptKey(c))
                return "--keys: " + quoted(std::string(1, c)) + " is not a key; the keys are " + scriptKeys();
        o.keys = value;
        scripted = true;
        return {};
    }, {"KEYS", "play one key per frame from frame 0 (the key letters below)"});
    line.value("--fps", [&o, &scripted](const std::string&, const std::string& value) -> std::string {
        std::string why;
        // Written as !(fps > 0) so that a NaN, for which every comparison is false, is refused
        // along with zero and negative rates. At 60, updates 0, 1 and 2 read 0, 16 and 33 ms.
        if (!tuning::parseFloat(value, o.fps, why) || !(o.fps > 0.0f))
            return "--fps: the frame rate must be a number above zero, not " + quoted(value);
        scripted = true;
        return {};
    }, {"F", "the clock: update k reads floor(k * 1000 / F) ms, as in swell-preview (default 60)"});
    line.value("--screenshot", name("a file name", o.screenshot, scripted),
               {"FILE", "save the last frame as a PNG (the folder is checked before the run)"});
    line.value("--texels", name("a folder name", o.texels, scripted),
               {"DIR", "write level 0 of both textures after the last update as DIR/texture0.png and "
                       "DIR/texture1.png (16-bit grey, the texels as they are)"});
    // The field's default of -1 lies outside this range and means no reset. The tighter limit,
    // below --frames, has to wait until all options are read.
    line.value("--force-reset-at", inRange(0, kMaxFrames, o.forceResetAt, &scripted),
               {"K", "reset the device before the update of frame K"});
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    bool scripted = false;

    cli::CommandLine line;
    // Help is looked for before any option is registered or parsed, so a request for it succeeds
    // even beside arguments that would be errors.
    if (line.asksForHelp(args)) {
        o.help = true;
        result.ok = true;
        return result;
    }

    addOptions(line, o, scripted);
    if (std::string error = line.parse(args); !error.empty()) {
        result.error = error;
        return result;
    }

    // Tested after the parse, so --frames may come before or after the options that depend on it.
    if (scripted && o.frames == 0) {
        result.error = "--keys, --screenshot, --texels and --force-reset-at belong to the scripted mode, which needs --frames N";
        return result;
    }
    // One key is played per frame, so 60 keys fit in 60 frames and 61 do not. The cast avoids
    // comparing an unsigned size with a signed int.
    if (static_cast<long long>(o.keys.size()) > o.frames && o.frames > 0) {
        result.error = "--keys: " + std::to_string(o.keys.size()) + " keys do not fit in " + std::to_string(o.frames) +
                       " frames (one key per frame)";
        return result;
    }
    // Frames count from 0: with --frames 60 the last frame that can be named is 59.
    if (o.forceResetAt >= 0 && o.forceResetAt >= o.frames) {
        result.error = "--force-reset-at " + std::to_string(o.forceResetAt) + " is not below --frames " +
                       std::to_string(o.frames);
        return result;
    }
    // The shared check comes last, when the values are final, and writes its own message into
    // result.error.
    if (!tuning::checkSettings(o, result.error)) return result;
    result.ok = true;
    return result;
}

namespace {

// Registers the options on a fresh Options just to read their help lines. Nothing is parsed, so
// the handlers never run and the defaults shown are those of the struct.
std::string optionsHelp() {
    Options d;
    bool scripted = false;
    cli::CommandLine line;
    addOptions(line, d, scripted);
    return line.helpText();
}

}  // namespace

std::string usageText() {
    std::string text =
        "swell-viewer: the animated water on a Direct3D 9 device, with the parameter table to tune.\n"
        "\n"
        "usage: swell-viewer [options]\n"
        "       swell-viewer --version   the version and the licence\n"
        "\n" +
        optionsHelp() +
        "\n"
        "keys (a --keys script uses the same characters; '.' plays none):\n"
        "  n p      next / previous entry that changes the picture (Down / Up)\n"
        "  + -      step up / down by the entry's step (below; bools toggle) (Right / Left)\n"
        "  * /      scale up / down: floats by 1.05 / 0.95, integers by 10 (] [, Page Up / Page Down)\n"
        "  r        restore the entry's default (its --size/--octaves/... value or the table's own)\n"
        "  space    pause or resume the animation (\"Pause animation\")\n"
        "  c        print the set-up for a game: the Noiseinit call and the mesh material's\n"
        "           constants of the current tuning, in the form of water_tuning.fxh\n"
        "           (as swell-preview --setup prints it)\n"
        "  s        save a screenshot (swell-viewer-NNN.png, the next number not yet taken)\n"
        "  x        reset the Direct3D device, as a game does after losing it\n"
        "  W        (scripts only) resize the window to two thirds of its size, or back\n"
        "  M        (scripts only) minimise the window and restore it\n"
        "  Escape   quit\n"
        "\n"
        "table entries (numbered from 0, as on screen, with their step; n and p pass over\n"
        "those marked \"no effect here\", which only a game's own shaders could read):\n";
    ParameterTable table;
    for (int index = 0; index < PARAM_COUNT; ++index) {
        const Parameter& entry = table.entries[index];
        // stepText takes the table and not an entry, so the entry has to be selected first.
        table.select(index);
        // One more space before the quote for indexes below 10 keeps the names aligned with those
        // of two digits.
        text += "  #" + std::to_string(index) + (index < 10 ? "  \"" : " \"") + std::string(entry.name) + "\" (" +
                tuning::kindName(entry.kind) + ", " + stepText(table) + ")" +
                (changesPicture(index) ? "" : "  no effect here") + "\n";
    }
    return text;
}

std::string tuningText(const ParameterTable& table, const tuning::Tuning& options) {
    // The size comes from the options, the other initialisation arguments from the table, so
    // changes made while running are included.
    const WaterArgs init = argumentsFromTable(table, options.water.size);
    std::string text = setup::tuningBlock(table, options);

    // After the block, apart from it and marked optional, the same tuning
    // for swell-preview: the initialisation arguments and a --set for every
    // entry of the picture that differs from its default.
    ParameterTable defaults;
    // The baseline is built from the initialisation arguments printed below, so the --set list
    // holds what still differs once swell-preview has been given those.
    assignDefaults(defaults, init);
    using tuning::floatText;
    text += "\n// Optional: the same tuning in swell-preview (built from the sources or in the Linux package):\n";
    text += "// swell-preview --size " + std::to_string(init.size) + " --octaves " + std::to_string(init.octaves) +
            " --falloff " + floatText(init.falloff) + " --speed " + floatText(init.speed) + " --multiplier " +
            floatText(init.multiplier);
    // Both wind options are printed as soon as either is non-zero; a direction set with zero speed
    // is still kept.
    if (options.windSpeed != 0.0f || options.windDirection != 0.0f)
        text += " --wind-direction " + floatText(options.windDirection) + " --wind-speed " + floatText(options.windSpeed);
    // Tests whether a seed is present, not its value, so a seed of 0 is printed too. The time
    // below works the same way.
    if (options.seed) text += " --seed " + std::to_string(*options.seed);
    if (options.time) {
        char time[32];
        // 17 significant digits bring a double back exactly. The longest such text, with sign and
        // a three-digit exponent, has 24 characters and fits the buffer.
        std::snprintf(time, sizeof time, "%.17g", *options.time);
        text += " --time " + std::string(time);
    }
    if (options.yaw != kDefaultEyeYaw) text += " --yaw " + floatText(options.yaw);
    if (options.distance != kDefaultEyeDistance) text += " --distance " + floatText(options.distance);
    for (int index = 0; index < PARAM_COUNT; ++index) {
        if (!changesPicture(index) || sameValue(table.entries[index], defaults.entries[index])) continue;
        const Parameter& entry = table.entries[index];
        // Entry names can contain spaces, as "Pause animation" does, so the quotes keep name and
        // value together as one shell argument.
        text += " --set \"" + std::string(entry.name) + "=" + tuning::valueText(entry) + "\"";
    }
    return text + " --setup\n";
}

}  // namespace swell::viewer
