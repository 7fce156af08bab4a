// The generator options that swell-preview and swell-viewer share: the
// plug-in's initialisation arguments
//
//   --size N --octaves N --falloff F --speed F --multiplier F
//
// the wind of the water material, --wind-direction F --wind-speed F, the
// water's seed and moment, --seed N --time T, the camera, --yaw F
// --distance F,
// and the repeatable --set "Name=value", which gives an entry of the parameter
// table a value by its display name after the defaults are in (bools take
// true or false, integers whole numbers, floats numbers). The viewer prints a
// tuning in the same form (valueText), so what one program prints the other
// reads back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/cli/command_line.h"
#include "common/water_look.h"
#include "params/parameter_description.h"
#include "params/parameter_table.h"
#include "params/water_args.h"

namespace swell::tuning {

// One --set: a table entry and its value of that entry's kind.
struct Setting {
    int index = 0;
    ParameterKind kind = KIND_FLOAT;
    float f = 0.0f;
    std::int32_t i = 0;
    bool b = false;
};

// The initialisation arguments, the settings and the wind, as a program's
// options hold them, starting from the tools' look (kToolDefaults).
struct Tuning {
    WaterArgs water = kToolDefaults;
    std::vector<Setting> settings;  // applied in order after the defaults
    unsigned named = 0;  // which of --octaves, --falloff, --speed, --multiplier were given (namedBit)
    // The mesh material's wind (--wind-direction RADIANS, --wind-speed UNITS):
    // its direction about the up axis from +x towards +z and its speed in
    // world units per second; the pictures drift with it.
    float windDirection = 0.0f;
    float windSpeed = 0.0f;
    // --seed N (0 to 4294967295): the water of swell_create_seeded with that
    // seed; unset, the plug-in's own water.
    std::optional<std::uint32_t> seed;
    // --time T: the water at animation time T (base-frame steps), shown by a
    // seek after the settings; it replaces the clock schedule.
    std::optional<double> time;
    // The camera (WaterLook's eyeYaw and eyeDistance): --yaw RADIANS,
    // --distance UNITS (above zero).
    float yaw = kDefaultEyeYaw;
    float distance = kDefaultEyeDistance;
};

// The bit of Tuning::named for the option of an argument.
constexpr unsigned namedBit(InitArgument argument) { return 1u << static_cast<unsigned>(argument); }

// The picture sizes both programs take (--width, --height).
inline constexpr std::int32_t kMinPictureSide = 16;
inline constexpr std::int32_t kMaxPictureSide = 8192;

// The octave count the table will hold: --octaves, or the last --set of
// "Octaves".
std::int32_t octaveEntry(const Tuning& arguments);

// One line saying what the generator does with an octave count outside 1 to
// 32 (it animates none below 1 and 32 above 32); empty for a count inside.
std::string octaveWarning(std::int32_t octaves);

// The outcome of parsing a program's command line.
template <class Options>
struct ParseResult {
    bool ok = false;
    Options options;
    std::string error;  // one line naming the problem when !ok
};

// The parser's value readers, as the tuning's messages use them.
using cli::parseBool;
using cli::parseFloat;
using cli::parseInt;
using cli::quoted;
using cli::readNumber;

// Entry `index`'s range as a person reads it: "-1 to 2 (ratio)", or "true or
// false" for a bool.
std::string rangeText(int index);

// The one-line refusal of `text` for entry `index`: "\"Noise falloff\" takes
// -1 to 2 (ratio), not '-5'".
std::string rangeRefusal(int index, const std::string& text);

// A value of integer or float entry `index` from its text, within the entry's
// range (infinities and NaNs lie outside every range); `why` says what is
// wrong otherwise, and *outsideRange (when given) whether the text was a
// number outside the range.
bool parseEntryNumber(int index, const std::string& text, Setting& out, std::string& why,
                      bool* outsideRange = nullptr);

// The lines of --help that list the table's entries: number, name, kind,
// default (with `args` in the four argument entries), range and unit.
std::string entryListing(const WaterArgs& args);

// The table of the entries as every document writes it, in Markdown: number,
// name, kind, default, range, step, unit, what reads it and its meaning.
std::string markdownEntryTable();

// The value of --set: "Name=value" with a display name of the table.
bool parseSetting(const std::string& text, Setting& out, std::string& error);

// Registers the generator options above on a command line: --size, one
// option for each entry an initialisation argument sets (named for the
// argument, with the entry's range), the wind and --set (appended to the
// settings). `into` must outlive the parse.
void addInitOptions(cli::CommandLine& line, Tuning& into);

// Whether `name` ("--size", ...) is one of the options above.
bool isInitOption(const std::string& name);

// Reads the value of the option `name` into `into` through the options
// above. False with a one-line `error` when the value is refused or `name` is
// none of them.
bool parseInitOption(const std::string& name, const std::string& value, Tuning& into, std::string& error);

// The display name nearest to a misspelt `name`: the same letters in another
// case, or a few letters off (an edit distance of at most a third of the
// name); null when no name is that near.
const char* nearestName(const std::string& name);

// False, with a one-line `error`, when a --set and the named option of the
// same entry (--octaves and "Octaves", --falloff and "Noise falloff", ...)
// give it two different values; which one wins would be a guess.
bool checkSettings(const Tuning& arguments, std::string& error);

// The wind's time at animation time `time`: how long the clock takes to
// reach it at the table's "Animation speed" (`speed` base-frame steps per
// second), time / speed seconds; 0 when the speed is not above zero, where
// no clock reaches it. So a picture at --time T has drifted as far as one
// the clock brings to T at a steady speed.
float windSecondsAtTime(double time, float speed);

// The look of the table's tuning with the options' wind and camera.
WaterLook lookOf(const ParameterTable& table, const Tuning& arguments);

// The same, the wind blown for as long as the water has run: with --time,
// windSecondsAtTime of it at the table's "Animation speed"; otherwise
// `clockSeconds`, the time the program's clock has run since the set-up.
WaterLook lookOf(const ParameterTable& table, const Tuning& arguments, float clockSeconds);

// Applies the settings to a table that already holds its defaults.
void applySettings(ParameterTable& table, const std::vector<Setting>& settings);

// "bool", "integer" or "float".
const char* kindName(ParameterKind kind);

// The shortest "%.Ng" text that reads back to the same float.
std::string floatText(float value);

// A number as --help, the messages and the tables show it: "%g" (40, 1.38,
// 1e+09), six significant digits at most.
std::string shortNumber(float value);

// An entry's value as --set reads it: true/false, a whole number, or a float
// by floatText.
std::string valueText(const Parameter& entry);

}  // namespace swell::tuning
