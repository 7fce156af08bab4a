/*
 * Turns option text into a Tuning and values back into text. addInitOptions registers readers that
 * write straight into the caller's Tuning: the named options change its water arguments at once,
 * while --set appends to a list that applySettings puts into a table later, over the defaults.
 * Numbers for table entries pass through parseEntryNumber, which holds them to the range in the
 * entry's description. checkSettings depends on the bits that the named options leave in
 * Tuning::named, so it has to run after the parsing.
 */
#include "common/tuning_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <limits>
#include <utility>

namespace swell::tuning {
namespace {

// The most octaves the generator animates; it clamps a larger count to this.
constexpr std::int32_t kGeneratorOctaveLimit = 32;

bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    // The casts keep a negative char from reaching std::tolower, whose behaviour is undefined for
    // negative values other than EOF.
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both ends must be reached together, or a name that is only the beginning of the other would
    // count as equal.
    return i == a.size() && b[i] == '\0';
}

// The optimal-string-alignment distance between two names, letters compared
// without case: insertions, deletions, substitutions and swaps of two
// neighbours each count one.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // d[i][j] is the distance between the first i letters of a and the first j letters of b.
    // Column 0 is all deletions and row 0 all insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // A swap of neighbours costs 1 where two substitutions would cost 2, so "Sacle" is one
            // step from "Scale". The tests on i and j keep the indices i - 2 and j - 2 from
            // wrapping below zero.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::int32_t octaveEntry(const Tuning& arguments) {
    std::int32_t octaves = arguments.water.octaves;
    // The last setting wins, as in applySettings: --octaves 4 followed by settings of 6 and then 9
    // gives 9.
    for (const Setting& s : arguments.settings)
        if (s.index == PARAM_OCTAVES) octaves = s.i;
    return octaves;
}

std::string octaveWarning(std::int32_t octaves) {
    if (octaves < 1)
        return "warning: " + std::to_string(octaves) +
               " octaves: the generator animates no octave below 1, so the water stays as the textures were made "
               "(flat)";
    if (octaves > kGeneratorOctaveLimit)
        return "warning: " + std::to_string(octaves) + " octaves: the generator animates at most " +
               std::to_string(kGeneratorOctaveLimit) + " (the textures show octaves 0 to 7)";
    return {};
}

std::string rangeText(int index) {
    const EntryDescription& e = describeEntry(index);
    if (e.kind == KIND_BOOL) return "true or false";
    // snprintf cuts the text at 95 characters, so a long unit would lose its end and the closing
    // bracket.
    char text[96];
    std::snprintf(text, sizeof text, "%g to %g (%s)", static_cast<double>(e.minimum), static_cast<double>(e.maximum),
                  e.unit);
    return text;
}

std::string rangeRefusal(int index, const std::string& text) {
    std::string refusal = "\"";
    refusal += describeEntry(index).name;
    refusal += "\" takes ";
    refusal += rangeText(index);
    refusal += ", not ";
    refusal += quoted(text);
    return refusal;
}

bool parseEntryNumber(int index, const std::string& text, Setting& out, std::string& why, bool* outsideRange) {
    const EntryDescription& e = describeEntry(index);
    // Set before the text is read, because parseSetting chooses its message by out.kind even after
    // a refusal.
    out.index = index;
    out.kind = e.kind;
    if (outsideRange != nullptr) *outsideRange = false;
    if (e.kind == KIND_INT) {
        // Text that is no integer returns here with parseInt's own reason and *outsideRange still
        // false. A whole number outside the range drops to the shared refusal at the end.
        if (!parseInt(text, out.i, why)) return false;
        if (inRange(index, out.i)) return true;
    } else {
        // A number too large for a float is still a number, so it is refused for its range and not
        // as bad text.
        bool overflowed = false;
        if (!readNumber(text, out.f, overflowed)) {
            why = quoted(text) + " is not a number";
            return false;
        }
        // Infinities and NaNs are outside every range, as overflows are.
        if (!overflowed && inRange(index, out.f)) return true;
    }
    if (outsideRange != nullptr) *outsideRange = true;
    why = rangeRefusal(index, text);
    return false;
}

std::string markdownEntryTable() {
    ParameterTable table;
    assignDefaults(table, kLibraryDefaults);
    std::string text =
        "| # | name | kind | default | range | step | unit | read by | meaning |\n"
        "|---|---|---|---|---|---|---|---|---|\n";
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const EntryDescription& e = describeEntry(i);
        const bool isBool = e.kind == KIND_BOOL;
        const std::string fallback = isBool ? "—" : "";
        text += "| " + std::to_string(i) + " | " + e.name + " | " + kindName(e.kind) + " | ";
        // An entry that an initialisation argument sets shows the argument's name in the default
        // column. The others show their value from the library defaults.
        text += e.argument == InitArgument::none ? valueText(table.entries[i])
                                                 : std::string("`") + argumentName(e.argument) + "` argument";
        text += " | " + (isBool ? std::string("true or false")
                                : shortNumber(e.minimum) + " to " + shortNumber(e.maximum));
        text += " | " + (isBool ? std::string("toggles") : shortNumber(e.step));
        text += " | " + (isBool ? fallback : std::string(e.unit));
        text += std::string(" | ") + readerName(e.reader) + " | " + e.meaning + " |\n";
    }
    return text;
}

std::string entryListing(const WaterArgs& args) {
    ParameterTable table;
    assignDefaults(table, args);
    std::string text;
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const EntryDescription& e = describeEntry(i);
        const std::string option = e.argument == InitArgument::none ? "" : std::string("  (--") + argumentName(e.argument) + ")";
        // A line has to fit in 255 characters with its newline; snprintf drops whatever goes
        // beyond, the newline first.
        char line[256];
        std::snprintf(line, sizeof line, "  %2d %-31s %-7s %-6s %s%s\n", i, e.name, kindName(e.kind),
                      valueText(table.entries[i]).c_str(), rangeText(i).c_str(), option.c_str());
        text += line;
    }
    return text;
}

const char* nearestName(const std::string& name) {
    // Static, so the returned name outlives the call however the table stores its names.
    static const ParameterTable table;  // names and kinds only
    const char* nearest = nullptr;
    std::size_t best = 0;
    for (const Parameter& entry : table.entries) {
        if (equalsIgnoringCase(name, entry.name)) return entry.name;
        const std::size_t d = editDistance(name, entry.name);
        // Only a strictly smaller distance replaces the candidate, so of two equally near names
        // the one earlier in the table is kept.
        if (nearest == nullptr || d < best) {
            nearest = entry.name;
            best = d;
        }
    }
    // A misspelling, not another word: at most a third of the name's letters.
    const std::size_t allowed = std::max<std::size_t>(1, std::strlen(nearest) / 3);
    // The allowance follows the length of the table's name, not of the typed one: "Noise falloff"
    // has 13 letters and spaces and allows 4 edits, while a name of five or fewer allows 1.
    return best <= allowed ? nearest : nullptr;
}

bool parseSetting(const std::string& text, Setting& out, std::string& error) {
    // The first '=' divides the text, so "Scale=2=3" has the value "2=3", which is then refused as
    // a number. Neither half is trimmed here.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        error = "--set " + quoted(text) + ": expected \"Name=value\"";
        return false;
    }
    const std::string name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);

    const ParameterTable table;  // names and kinds only
    const int index = findParameter(table, name.c_str());
    if (index < 0) {
        error = "--set: unknown parameter " + quoted(name);
        if (const char* nearest = nearestName(name); nearest != nullptr) {
            error += " (did you mean '" + std::string(nearest) + "'?)";
            return false;
        }
        error += " (--help lists the names)";
        return false;
    }
    // Bools must be dealt with before parseEntryNumber, which reads whatever is not an integer
    // entry as a float.
    if (describeEntry(index).kind == KIND_BOOL) {
        out.index = index;
        out.kind = KIND_BOOL;
        if (parseBool(value, out.b)) return true;
        error = "--set: '" + name + "' is a bool and takes true or false, not " + quoted(value);
        return false;
    }
    std::string why;
    bool outsideRange = false;
    if (parseEntryNumber(index, value, out, why, &outsideRange)) return true;
    // A number outside the range already has a full sentence from rangeRefusal, naming the entry.
    // The two other messages add the name and the kind, which the readers' reasons lack.
    if (outsideRange)
        error = "--set: " + why;
    else if (out.kind == KIND_INT)
        error = "--set: '" + name + "' is an integer and takes a whole number: " + why;
    else
        error = "--set: '" + name + "' is a float and takes a number: " + why;
    return false;
}

void addInitOptions(cli::CommandLine& line, Tuning& into) {
    // A reader returns an empty string for success and a one-line message otherwise. The readers
    // capture this helper by copy because they run after addInitOptions has returned.
    const auto number = [](bool good, const std::string& name, const std::string& why) {
        return good ? std::string() : name + ": " + why;
    };
    line.value("--size", [&into, number](const std::string& name, const std::string& value) {
        std::string why;
        // number takes why by reference, so it sees the reason parseInt wrote, whichever argument
        // is evaluated first.
        return number(parseInt(value, into.water.size, why), name, why);
    }, {"N", "grid size (default " + std::to_string(into.water.size) + "). It sizes only the generator's vertex "
             "grid, which nothing here draws: the pictures are the same for every size"});
    // The four other arguments are entries of the table, with the entries'
    // ranges: one option for each entry an argument sets, named for it.
    ParameterTable defaults;
    // The help text states the values that `into` holds at registration; options read afterwards
    // do not change it.
    assignDefaults(defaults, into.water);
    for (int index = 0; index < PARAM_COUNT; ++index) {
        const EntryDescription& e = describeEntry(index);
        const InitArgument argument = e.argument;
        if (argument == InitArgument::none) continue;
        const cli::CommandLine::Help help = {e.kind == KIND_INT ? "N" : "F",
                                             std::string("\"") + e.name + "\": " + e.meaning + "; " + rangeText(index) +
                                                 ", default " + valueText(defaults.entries[index])};
        line.value(std::string("--") + argumentName(argument),
                   [&into, number, index, argument](const std::string& name, const std::string& value) {
                       // This bit is what makes checkSettings compare the option with a --set of
                       // the same entry.
                       into.named |= namedBit(argument);
                       Setting entry;
                       std::string why;
                       if (!parseEntryNumber(index, value, entry, why)) return number(false, name, why);
                       // The value travels through a table and back, so argumentsFromTable alone
                       // decides which argument the entry fills. The table starts from into.water,
                       // which keeps the arguments read earlier; the size is no entry and is
                       // passed along separately.
                       ParameterTable table;
                       assignDefaults(table, into.water);
                       applySettings(table, {entry});
                       into.water = argumentsFromTable(table, into.water.size);
                       return std::string();
                   },
                   help);
    }
    line.value("--set", [&into](const std::string&, const std::string& value) {
        Setting setting;
        std::string error;
        // A refused setting is not stored. Repeated ones are all kept, in the order given, for
        // applySettings to work through.
        if (parseSetting(value, setting, error)) into.settings.push_back(setting);
        return error;
    }, {"\"Name=value\"", "give a table entry a value, after the defaults (repeatable; bools take true or false, "
                           "integers whole numbers, floats numbers, each within the entry's range)"});
    // The wind and the camera's heading: any finite float, kept as read.
    const auto floatOption = [&line, number](const std::string& option, float& field, cli::CommandLine::Help help) {
        // Capturing field by reference binds the Tuning's member itself and not the parameter, so
        // the reader stays valid after floatOption returns.
        line.value(option, [&field, number](const std::string& name, const std::string& value) {
            std::string why;
            return number(parseFloat(value, field, why), name, why);
        }, std::move(help));
    };
    floatOption("--wind-direction", into.windDirection,
                {"F", "the water material's wind: radians about the up axis from +x towards +z (default 0)"});
    floatOption("--wind-speed", into.windSpeed,
                {"F", "its speed in world units per second; the water drifts with it (default 0)"});
    line.value("--seed", [&into, number](const std::string& name, const std::string& value) {
        // Parsed into a local first, so refused text leaves the seed as it was, unset if it had
        // not been given.
        std::uint32_t seed = 0;
        std::string why;
        if (!cli::parseUnsigned(value, seed, why)) return number(false, name, why);
        into.seed = seed;
        return std::string();
    }, {"N", "the water of libswell's swell_create_seeded with seed N (0 to 4294967295); without it, the "
             "plug-in's own water"});
    line.value("--time", [&into, number](const std::string& name, const std::string& value) {
        double time = 0.0;
        std::string why;
        if (!cli::parseDouble(value, time, why)) return number(false, name, why);
        into.time = time;
        return std::string();
    }, {"T", "the water at animation time T (base-frame steps), by a seek after the settings; the wind has then "
             "blown for T / \"Animation speed\" seconds (0 when that is not above 0)"});
    floatOption("--yaw", into.yaw, {"F", "the camera's heading: radians about the up axis from +x towards +z (default " +
                                             shortNumber(kDefaultEyeYaw) + ")"});
    line.value("--distance", [&into, number](const std::string& name, const std::string& value) {
        std::string why;
        if (!parseFloat(value, into.distance, why)) return number(false, name, why);
        // The test comes after the store, so a refused distance such as 0 is still in
        // into.distance when this returns its message.
        if (into.distance > 0.0f) return std::string();
        return "--distance: the eye's distance from what it looks at must be above zero world units (got " +
               floatText(into.distance) + ")";
    }, {"F", "world units along the water from the camera to the point it looks at and orbits; it looks down "
             "at atan(elevation / distance) (default " + shortNumber(kDefaultEyeDistance) + ")"});
}

// Registers the options on a throwaway Tuning and asks the command line, so addInitOptions remains
// the single list of names.
bool isInitOption(const std::string& name) {
    Tuning scratch;
    cli::CommandLine line;
    addInitOptions(line, scratch);
    return line.knows(name);
}

bool parseInitOption(const std::string& name, const std::string& value, Tuning& into, std::string& error) {
    cli::CommandLine line;
    addInitOptions(line, into);
    if (!line.knows(name)) {
        error = "unknown option " + quoted(name);
        return false;
    }
    // The command line is given just this pair, and its reader writes into `into` directly. An
    // empty message means success.
    error = line.parse({name, value});
    return error.empty();
}

bool checkSettings(const Tuning& arguments, std::string& error) {
    // The table the named options alone make, to compare each --set with.
    ParameterTable named;
    assignDefaults(named, arguments.water);
    for (const Setting& s : arguments.settings) {
        const InitArgument argument = describeEntry(s.index).argument;
        if (argument == InitArgument::none || (arguments.named & namedBit(argument)) == 0) continue;
        // Each setting is tried alone on a copy of the named options' table, so a later one cannot
        // hide a clash: --octaves 4 with settings of 6 and then 4 is refused because of the 6.
        ParameterTable set = named;
        applySettings(set, {s});
        const Parameter& given = named.entries[s.index];
        // Comparing the stored bytes works for every kind without a switch. For floats it is
        // stricter than ==, as 0 and -0 differ.
        if (std::memcmp(&given.value, &set.entries[s.index].value, sizeof given.value) == 0) continue;
        const std::string entry = given.name;
        error = "--set \"" + entry + "=" + valueText(set.entries[s.index]) + "\" and --" + argumentName(argument) +
                " " + valueText(given) + " give \"" + entry + "\" two values: give one of them";
        return false;
    }
    return true;
}

float windSecondsAtTime(double time, float speed) {
    // Written as a negation so that a NaN speed gives 0 too, as zero and negative speeds do.
    if (!(speed > 0.0f)) return 0.0f;
    // Time 90 at speed 30 gives 3 seconds. The division is done in double and rounded to float
    // once.
    return static_cast<float>(time / static_cast<double>(speed));
}

WaterLook lookOf(const ParameterTable& table, const Tuning& arguments) {
    // The wind's elapsed time is not set here; the overload with clockSeconds adds it.
    WaterLook look = lookFromTable(table);
    look.windDirection = arguments.windDirection;
    look.windSpeed = arguments.windSpeed;
    look.eyeYaw = arguments.yaw;
    look.eyeDistance = arguments.distance;
    return look;
}

WaterLook lookOf(const ParameterTable& table, const Tuning& arguments, float clockSeconds) {
    WaterLook look = lookOf(table, arguments);
    // The test is whether a time was given, not whether it is non-zero: --time 0 gives 0 seconds
    // of wind, whatever the clock says.
    look.windSeconds =
        arguments.time ? windSecondsAtTime(*arguments.time, table.getFloat(PARAM_ANIM_SPEED)) : clockSeconds;
    return look;
}

void applySettings(ParameterTable& table, const std::vector<Setting>& settings) {
    // Later settings overwrite earlier ones. No range is checked here, as parseSetting has done so
    // before a setting reaches the list.
    for (const Setting& s : settings) {
        switch (s.kind) {
        case KIND_BOOL: table.setBool(s.index, s.b); break;
        case KIND_INT: table.setInt(s.index, s.i); break;
        case KIND_FLOAT: table.setFloat(s.index, s.f); break;
        }
    }
}

const char* kindName(ParameterKind kind) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (kind) {
    case KIND_BOOL: return "bool";
    case KIND_INT: return "integer";
    case KIND_FLOAT: return "float";
    }
    return "value";
}

// Can lose digits: 0.1234567 becomes "0.123457". Text that must read back to the same value needs
// floatText.
std::string shortNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string floatText(float value) {
    char text[32];
    // Tries one more digit until the text reads back exactly: 1.25 gives "1", "1.2" and then
    // "1.25", where it stops. Nine significant digits are enough for any finite float; a NaN
    // equals nothing and runs through all nine.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

std::string valueText(const Parameter& entry) {
    switch (entry.kind) {
    case KIND_BOOL: return entry.value.b != 0 ? "true" : "false";
    case KIND_INT: return std::to_string(entry.value.i);
    case KIND_FLOAT: return floatText(entry.value.f);
    }
    return "?";
}

}  // namespace swell::tuning
