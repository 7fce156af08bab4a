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

namespace swell::tuning {
namespace {

// The most octaves the generator animates; it clamps a larger count to this.
constexpr std::int32_t kGeneratorOctaveLimit = 32;

bool parseBool(const std::string& text, bool& out) {
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// The optimal-string-alignment distance between two names, letters compared
// without case: insertions, deletions, substitutions and swaps of two
// neighbours each count one.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// strtoll and strtof skip leading white space; the whole text must be the number.
bool startsWithSpace(const std::string& text) {
    return !text.empty() && std::isspace(static_cast<unsigned char>(text[0]));
}

// Numbers are decimal, integers and floats alike: strtof also reads
// hexadecimal ("0x10", "0x1p-3"), which strtoll in base 10 refuses.
bool isHexadecimal(const std::string& text) { return text.find_first_of("xX") != std::string::npos; }

}  // namespace

namespace {

// Control characters (an escape sequence would colour or move the terminal)
// are written as \xHH; every other byte as it is.
void appendEscaped(std::string& out, const std::string& text, std::size_t length) {
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

std::string quoted(const std::string& text) {
    std::string out(1, '\'');
    if (text.size() <= kQuotedLength) {
        appendEscaped(out, text, text.size());
        return out.append(1, '\'');
    }
    appendEscaped(out, text, kQuotedLength);
    out.append("...' (");
    return out.append(std::to_string(text.size())).append(" characters)");
}

std::int32_t octaveEntry(const Tuning& arguments) {
    std::int32_t octaves = arguments.water.octaves;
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

bool parseInt(const std::string& text, std::int32_t& out, std::string& why) {
    if (text.empty() || startsWithSpace(text)) {
        why = quoted(text) + " is not a whole number";
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') {
        why = quoted(text) + " is not a whole number";
        return false;
    }
    if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        why = quoted(text) + " is outside the 32-bit integer range";
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

namespace {

// A number as strtof reads it, the whole text and nothing else: decimal,
// no leading space. Infinities, NaNs and overflows are numbers here; the
// callers say what they make of them.
bool readNumber(const std::string& text, float& out, bool& overflowed) {
    if (text.empty() || startsWithSpace(text) || isHexadecimal(text)) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    overflowed = std::isinf(out) && errno == ERANGE;
    return *end == '\0';  // an underflow to a tiny or zero value is still that number
}

}  // namespace

bool parseFloat(const std::string& text, float& out, std::string& why) {
    float value = 0.0f;
    bool overflowed = false;
    if (!readNumber(text, value, overflowed)) {
        why = quoted(text) + " is not a number";
        return false;
    }
    if (overflowed) {
        why = quoted(text) + " is too large for a 32-bit float";
        return false;
    }
    if (!std::isfinite(value)) {
        why = quoted(text) + " is not a finite number";
        return false;
    }
    out = value;
    return true;
}

std::string rangeText(int index) {
    const EntryDescription& e = describeEntry(index);
    if (e.kind == KIND_BOOL) return "true or false";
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
    out.index = index;
    out.kind = e.kind;
    if (outsideRange != nullptr) *outsideRange = false;
    if (e.kind == KIND_INT) {
        if (!parseInt(text, out.i, why)) return false;
        if (inRange(index, out.i)) return true;
    } else {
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

namespace {

// A bound or a step as the tables write it.
std::string shortNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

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
        char line[256];
        std::snprintf(line, sizeof line, "  %2d %-31s %-7s %-6s %s%s\n", i, e.name, kindName(e.kind),
                      valueText(table.entries[i]).c_str(), rangeText(i).c_str(), option.c_str());
        text += line;
    }
    return text;
}

const char* nearestName(const std::string& name) {
    static const ParameterTable table;  // names and kinds only
    const char* nearest = nullptr;
    std::size_t best = 0;
    for (const Parameter& entry : table.entries) {
        if (equalsIgnoringCase(name, entry.name)) return entry.name;
        const std::size_t d = editDistance(name, entry.name);
        if (nearest == nullptr || d < best) {
            nearest = entry.name;
            best = d;
        }
    }
    // A misspelling, not another word: at most a third of the name's letters.
    const std::size_t allowed = std::max<std::size_t>(1, std::strlen(nearest) / 3);
    return best <= allowed ? nearest : nullptr;
}

bool parseSetting(const std::string& text, Setting& out, std::string& error) {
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
    if (outsideRange)
        error = "--set: " + why;
    else if (out.kind == KIND_INT)
        error = "--set: '" + name + "' is an integer and takes a whole number: " + why;
    else
        error = "--set: '" + name + "' is a float and takes a number: " + why;
    return false;
}

namespace {

const char* const kInitOptions[] = {"--size",           "--octaves",    "--falloff", "--speed",
                                    "--multiplier",     "--set",        "--wind-direction",
                                    "--wind-speed",     "--seed",       "--time",    "--yaw",
                                    "--distance"};

// A seed: a whole number from 0 to 2^32 - 1, as swell_create_seeded takes it.
bool parseSeed(const std::string& text, std::uint32_t& out, std::string& why) {
    const bool digits = !text.empty() && text.size() <= 10 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || value > 0xffffffffULL) {
        why = quoted(text) + " is not a seed (a whole number from 0 to 4294967295)";
        return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

// An animation time: a finite number, the whole text, in double precision.
bool parseTime(const std::string& text, double& out, std::string& why) {
    errno = 0;
    char* end = nullptr;
    const double value = text.empty() || startsWithSpace(text) || isHexadecimal(text)
                             ? 0.0
                             : std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(value)) {
        why = quoted(text) + " is not a finite number";
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool isInitOption(const std::string& name) {
    for (const char* option : kInitOptions)
        if (name == option) return true;
    return false;
}

void addInitOptions(cli::CommandLine& line, Tuning& into) {
    for (const char* option : kInitOptions) {
        line.value(option, [&into](const std::string& name, const std::string& value) {
            std::string error;
            parseInitOption(name, value, into, error);
            return error;
        });
    }
}

bool parseInitOption(const std::string& name, const std::string& value, Tuning& into, std::string& error) {
    std::string why;
    auto number = [&](bool good) {
        if (!good) error = name + ": " + why;
        return good;
    };
    WaterArgs& water = into.water;
    if (name == "--size") return number(parseInt(value, water.size, why));
    // The four arguments are entries of the table, with the entries' ranges.
    for (int index = 0; index < PARAM_COUNT; ++index) {
        const InitArgument argument = describeEntry(index).argument;
        if (argument == InitArgument::none || name != std::string("--") + argumentName(argument)) continue;
        into.named |= namedBit(argument);
        Setting entry;
        if (!number(parseEntryNumber(index, value, entry, why))) return false;
        ParameterTable table;
        assignDefaults(table, water);
        applySettings(table, {entry});
        water = argumentsFromTable(table, water.size);
        return true;
    }
    if (name == "--wind-direction") return number(parseFloat(value, into.windDirection, why));
    if (name == "--wind-speed") return number(parseFloat(value, into.windSpeed, why));
    if (name == "--seed") {
        std::uint32_t seed = 0;
        if (!number(parseSeed(value, seed, why))) return false;
        into.seed = seed;
        return true;
    }
    if (name == "--time") {
        double time = 0.0;
        if (!number(parseTime(value, time, why))) return false;
        into.time = time;
        return true;
    }
    if (name == "--yaw") return number(parseFloat(value, into.yaw, why));
    if (name == "--distance") {
        if (!number(parseFloat(value, into.distance, why))) return false;
        if (into.distance > 0.0f) return true;
        error = "--distance: the eye's distance from what it looks at must be above zero world units (got " +
                floatText(into.distance) + ")";
        return false;
    }
    if (name == "--set") {
        Setting setting;
        if (!parseSetting(value, setting, error)) return false;
        into.settings.push_back(setting);
        return true;
    }
    error = "unknown option " + quoted(name);
    return false;
}

bool checkSettings(const Tuning& arguments, std::string& error) {
    // The table the named options alone make, to compare each --set with.
    ParameterTable named;
    assignDefaults(named, arguments.water);
    for (const Setting& s : arguments.settings) {
        const InitArgument argument = describeEntry(s.index).argument;
        if (argument == InitArgument::none || (arguments.named & namedBit(argument)) == 0) continue;
        ParameterTable set = named;
        applySettings(set, {s});
        const Parameter& given = named.entries[s.index];
        if (std::memcmp(&given.value, &set.entries[s.index].value, sizeof given.value) == 0) continue;
        const std::string entry = given.name;
        error = "--set \"" + entry + "=" + valueText(set.entries[s.index]) + "\" and --" + argumentName(argument) +
                " " + valueText(given) + " give \"" + entry + "\" two values: give one of them";
        return false;
    }
    return true;
}

float windSecondsAtTime(double time, float speed) {
    if (!(speed > 0.0f)) return 0.0f;
    return static_cast<float>(time / static_cast<double>(speed));
}

WaterLook lookOf(const ParameterTable& table, const Tuning& arguments) {
    WaterLook look = lookFromTable(table);
    look.windDirection = arguments.windDirection;
    look.windSpeed = arguments.windSpeed;
    look.eyeYaw = arguments.yaw;
    look.eyeDistance = arguments.distance;
    return look;
}

void applySettings(ParameterTable& table, const std::vector<Setting>& settings) {
    for (const Setting& s : settings) {
        switch (s.kind) {
        case KIND_BOOL: table.setBool(s.index, s.b); break;
        case KIND_INT: table.setInt(s.index, s.i); break;
        case KIND_FLOAT: table.setFloat(s.index, s.f); break;
        }
    }
}

const char* kindName(ParameterKind kind) {
    switch (kind) {
    case KIND_BOOL: return "bool";
    case KIND_INT: return "integer";
    case KIND_FLOAT: return "float";
    }
    return "value";
}

std::string floatText(float value) {
    char text[32];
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
