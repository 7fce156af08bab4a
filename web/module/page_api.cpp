// The page's functions beside libswell's own (swell/core.h) in the web
// modules. They are the preview's and the tools' own code, so that the page
// reads its options, places its camera, lights its water and times its
// schedule as swell-preview does, by construction rather than by a copy:
//
//   swell_page_argument  one argument of the preview's command line, whole
//   swell_page_parse     those arguments as the preview reads them (preview/options.cpp)
//   swell_page_defaults  the initialisation defaults and the table's entries,
//                        each with its description (params/parameter_description.h)
//                        and whether the viewer's picture shows its change
//   swell_page_look      the shader constants and corner rays (common/water_look)
//   swell_page_update_ms the scripted clock (common/schedule.h)
//   swell_page_wind_seconds how long the wind has blown at an animation time
//   swell_page_setting   one --set applied to a generator (common/tuning_options)
//   swell_page_set       an entry's value from its text, refused outside its range
//   swell_page_value     an entry's value as --set reads it back
//   swell_page_paused    whether the animation is paused
//   swell_page_setup     the paste-ready set-up block (common/setup_block),
//                        the text of swell-preview --setup and the viewer's c
//
// Texts come back in one buffer per module, valid until the next call.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "capi/core_bridge.h"
#include "common/schedule.h"
#include "common/setup_block.h"
#include "common/tuning_options.h"
#include "params/parameter_description.h"
#include "common/water_look.h"
#include "preview/options.h"
#include "swell/core.h"
#include "viewer_entries.h"

namespace {

std::string g_text;
std::vector<std::string> g_arguments;  // the command line swell_page_parse reads

const char* keep(std::string text) {
    g_text = std::move(text);
    return g_text.c_str();
}

// A JSON string literal.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// How the page titles a group of entries.
const char* groupTitle(swell::EntryGroup group) {
    switch (group) {
    case swell::EntryGroup::noise: return "Noise: the height field's shape";
    case swell::EntryGroup::animation: return "Animation: how it moves";
    case swell::EntryGroup::material: return "Material: the sun and the water's colour";
    case swell::EntryGroup::viewer: return "Viewer: the eye above the water";
    case swell::EntryGroup::game: return "Not drawn here: the game's own switches";
    }
    return "";
}

// A float as a JSON number that reads back to the same float.
// (JSON has no infinities or NaNs: those are null.)
std::string number(float value) { return std::isfinite(value) ? swell::tuning::floatText(value) : "null"; }

std::string entryValueJson(const swell::Parameter& entry) {
    switch (entry.kind) {
    case swell::KIND_BOOL: return entry.value.b != 0 ? "true" : "false";
    case swell::KIND_INT: return std::to_string(entry.value.i);
    case swell::KIND_FLOAT: return number(entry.value.f);
    }
    return "null";
}

// A double as a JSON number that reads back to the same double.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The options beside the initialisation arguments: the wind, the seed and
// the time (null when not given) and the camera.
std::string viewJson(const swell::tuning::Tuning& o) {
    return ",\"windDirection\":" + number(o.windDirection) + ",\"windSpeed\":" + number(o.windSpeed) +
           ",\"seed\":" + (o.seed ? std::to_string(*o.seed) : "null") +
           ",\"time\":" + (o.time ? number(*o.time) : "null") + ",\"yaw\":" + number(o.yaw) +
           ",\"distance\":" + number(o.distance);
}

// The opening of a parse's or the defaults' JSON: the initialisation
// arguments, the scripted run's options and the view, each by its name.
std::string optionsJson(const swell::preview::Options& o) {
    return "{\"size\":" + std::to_string(o.water.size) + ",\"octaves\":" + std::to_string(o.water.octaves) +
           ",\"falloff\":" + number(o.water.falloff) + ",\"speed\":" + number(o.water.speed) +
           ",\"multiplier\":" + number(o.water.multiplier) + ",\"frames\":" + std::to_string(o.frames) +
           ",\"fps\":" + number(o.fps) + ",\"width\":" + std::to_string(o.width) +
           ",\"height\":" + std::to_string(o.height) + viewJson(o);
}

// The options of a look and a block as the page holds them.
swell::tuning::Tuning viewArguments(std::int32_t size, double seed, float windDirection, float windSpeed,
                                           float yaw, float distance) {
    swell::tuning::Tuning arguments;
    arguments.water.size = size;
    if (seed >= 0.0 && seed <= 4294967295.0) arguments.seed = static_cast<std::uint32_t>(seed);
    arguments.windDirection = windDirection;
    arguments.windSpeed = windSpeed;
    arguments.yaw = yaw;
    arguments.distance = distance;
    return arguments;
}

}  // namespace

extern "C" {

// One argument of the command line that swell_page_parse reads, `length`
// bytes at `text` (NUL bytes and all: the length, not a terminator, ends it).
EMSCRIPTEN_KEEPALIVE void swell_page_argument(const char* text, int length) {
    g_arguments.emplace_back(text, text + (length > 0 ? length : 0));
}

// The preview's options from the arguments given since the last parse.
// The arguments are used up: the next command line starts empty. JSON:
// {"error": text} when the preview would refuse them, or when a value holds a
// control character (a NUL would split it into two arguments anywhere a
// string ends at one, so no value may hold one), else the options with their
// settings as [index, text] pairs in order. In the `interactive` page the
// preview's run options are withheld too: they belong to the scripted mode.
EMSCRIPTEN_KEEPALIVE const char* swell_page_parse(int interactive) {
    const std::vector<std::string> list = std::move(g_arguments);
    g_arguments.clear();
    if (const std::string refusal = swell::cli::controlCharacterRefusal(list); !refusal.empty())
        return keep("{\"error\":" + quote(refusal) + "}");
    // The preview's options that make files or probe, which the page has no
    // use for.
    std::vector<swell::preview::Withheld> withheld;
    for (const char* name : {"out", "every", "at", "setup"})
        withheld.push_back({std::string("--") + name,
                            "the page takes no option '" + std::string(name) + "': drop it from the link"});
    if (interactive != 0)
        for (const char* name : {"frames", "fps", "width", "height", "time"})
            withheld.push_back({std::string("--") + name, "'" + std::string(name) +
                                                              "' is a run option, which the page takes only in its "
                                                              "scripted mode (with frames or time)"});
    withheld.push_back({"probe", "the page takes no command (probe)"});
    const swell::preview::ParseResult parsed = swell::preview::parseArguments(list, withheld);
    if (!parsed.ok) return keep("{\"error\":" + quote(parsed.error) + "}");
    if (parsed.options.mode != swell::preview::Mode::Images)
        return keep("{\"error\":" + quote("the page takes no command (help, probe)") + "}");
    const swell::preview::Options& o = parsed.options;
    std::string json = optionsJson(o) + ",\"settings\":[";
    for (std::size_t i = 0; i < o.settings.size(); ++i) {
        const swell::tuning::Setting& s = o.settings[i];
        swell::ParameterTable table;
        swell::tuning::applySettings(table, {s});
        json += (i ? ",[" : "[") + std::to_string(s.index) + "," + quote(swell::tuning::valueText(table.entries[s.index])) + "]";
    }
    std::string warnings;
    for (const std::string& line : swell::preview::warnings(o)) warnings += (warnings.empty() ? "" : ",") + quote(line);
    return keep(json + "],\"warnings\":[" + warnings + "]}");
}

// The initialisation defaults, the scripted run's defaults and every table
// entry (name, kind, value) as the defaults make the table. JSON.
EMSCRIPTEN_KEEPALIVE const char* swell_page_defaults(void) {
    const swell::preview::Options o;
    swell::ParameterTable table;
    swell::assignDefaults(table, o.water);
    std::string json = optionsJson(o) + ",\"entries\":[";
    for (int i = 0; i < swell::PARAM_COUNT; ++i) {
        const swell::Parameter& e = table.entries[i];
        const swell::EntryDescription& d = swell::describeEntry(i);
        json += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) + ",\"name\":" + quote(e.name) +
                ",\"kind\":" + quote(swell::tuning::kindName(e.kind)) + ",\"value\":" + entryValueJson(e) +
                ",\"text\":" + quote(swell::tuning::valueText(e)) + ",\"min\":" + number(d.minimum) +
                ",\"max\":" + number(d.maximum) + ",\"step\":" + number(d.step) + ",\"unit\":" + quote(d.unit) +
                ",\"range\":" + quote(swell::tuning::rangeText(i)) + ",\"meaning\":" + quote(d.meaning) +
                ",\"group\":" + quote(swell::groupName(d.group)) + ",\"reader\":" + quote(swell::readerName(d.reader)) +
                ",\"argument\":" + quote(swell::argumentName(d.argument)) +
                ",\"shown\":" + (swell::viewer::changesPicture(i) ? "true" : "false") + "}";
    }
    // The groups in the order the page shows them, with their titles.
    json += "],\"groups\":[";
    for (int g = 0; g < swell::kEntryGroupCount; ++g) {
        const auto group = static_cast<swell::EntryGroup>(g);
        json += std::string(g ? "," : "") + "{\"key\":" + quote(swell::groupName(group)) + ",\"title\":" +
                quote(groupTitle(group)) + "}";
    }
    return keep(json + "]}");
}

// The pixel shader's constants c0 to c5 (out[0..23]) and the eye rays through
// the four corners of a width x height picture (out[24..35]) for the
// generator's table with this wind, blown for `windSeconds`, and this
// camera, as the preview's shaded view and the viewer place them.
EMSCRIPTEN_KEEPALIVE int swell_page_look(const swell_generator* generator, int width, int height, float* out,
                                         float windDirection, float windSpeed, float windSeconds, float yaw,
                                         float distance) {
    if (generator == nullptr || out == nullptr || width <= 0 || height <= 0) return 0;
    swell::WaterLook look = swell::tuning::lookOf(swell::capi::tableOf(*generator),
                                                  viewArguments(0, -1.0, windDirection, windSpeed, yaw, distance));
    look.windSeconds = windSeconds;
    float c[6][4], rays[4][3];
    swell::waterConstants(look, c);
    swell::cornerRays(look, width, height, rays);
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 4; ++k) out[r * 4 + k] = c[r][k];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) out[24 + i * 3 + k] = rays[i][k];
    return 1;
}

// The clock reading of update k at `fps` updates per second.
EMSCRIPTEN_KEEPALIVE uint32_t swell_page_update_ms(double k, float fps) {
    return swell::updateTimeMs(static_cast<std::int64_t>(k), fps);
}

// Gives an entry a value from its text ("Name=value", as --set takes it);
// empty on success, else the reason.
EMSCRIPTEN_KEEPALIVE const char* swell_page_setting(swell_generator* generator, const char* text) {
    if (generator == nullptr || text == nullptr) return keep("no generator");
    swell::tuning::Setting setting;
    std::string error;
    if (!swell::tuning::parseSetting(text, setting, error)) return keep(error);
    swell::tuning::applySettings(swell::capi::tableOf(*generator), {setting});
    return keep("");
}

// Entry `index`'s value as --set reads it back (true/false, a whole number,
// the shortest float text).
EMSCRIPTEN_KEEPALIVE const char* swell_page_value(const swell_generator* generator, int index) {
    if (generator == nullptr || index < 0 || index >= swell::PARAM_COUNT) return keep("");
    return keep(swell::tuning::valueText(swell::capi::tableOf(*generator).entries[index]));
}

// The seconds the wind has blown at animation time `time` with the
// "Animation speed" `speed` (tuning::windSecondsAtTime, the preview's rule).
EMSCRIPTEN_KEEPALIVE float swell_page_wind_seconds(double time, float speed) {
    return swell::tuning::windSecondsAtTime(time, speed);
}

// The set-up block of the generator's tuning, as swell-preview --setup
// prints it for the same options: the Noiseinit line from its table's
// octave, falloff and animation entries with `size`, the seed (none when
// negative), and the mesh material's constants from its look and wind.
EMSCRIPTEN_KEEPALIVE const char* swell_page_setup(const swell_generator* generator, int32_t size, double seed,
                                                  float windDirection, float windSpeed, float yaw, float distance) {
    if (generator == nullptr) return keep("");
    return keep(swell::setup::tuningBlock(swell::capi::tableOf(*generator),
                                          viewArguments(size, seed, windDirection, windSpeed, yaw, distance)));
}

// Gives entry `index` the value `text` (true/false, a whole number or a
// number, within the entry's range); empty on success, else the one-line
// reason, which names the range and the unit.
EMSCRIPTEN_KEEPALIVE const char* swell_page_set(swell_generator* generator, int index, const char* text) {
    if (generator == nullptr || text == nullptr || index < 0 || index >= swell::PARAM_COUNT)
        return keep("no such entry");
    swell::tuning::Setting setting;
    std::string error;
    if (!swell::tuning::parseSetting(std::string(swell::describeEntry(index).name) + "=" + text, setting, error)) {
        // Without the option's name: the page's controls have no --set.
        const std::string prefix = "--set: ";
        return keep(error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error);
    }
    swell::tuning::applySettings(swell::capi::tableOf(*generator), {setting});
    return keep("");
}

EMSCRIPTEN_KEEPALIVE int swell_page_paused(const swell_generator* generator) {
    return generator != nullptr && swell::capi::tableOf(*generator).getBool(swell::PARAM_PAUSED) ? 1 : 0;
}

}  // extern "C"
