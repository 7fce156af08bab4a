// What each of the 24 table entries is, for the people and programs that
// tune it: its name, kind and default (those the table is made with), the
// range and step a person can see act, its unit, one line of meaning, its
// group, what reads it and which initialisation argument sets it.
//
// Every program reads the entries from here: the table's construction and
// defaults, the tools' --help, --set and keys, the set-up block, the page's
// controls, the documents' tables (a test holds them equal) and libswell.
// The range binds only what a person types into the tools and the page; the
// table, Noiseinit and libswell's setters take any value and clamp nothing.
#pragma once

#include <cstdint>

#include "params/parameter_table.h"
#include "params/water_args.h"

namespace swell {

// Where a person finds the entry.
enum class EntryGroup : std::int32_t {
    noise,      // the height field's shape
    animation,  // how it moves
    material,   // the sun and the water's colour, which the water material reads
    viewer,     // the viewer's own (the eye above the water)
    game,       // the game's own switches, which nothing in swell reads
};
inline constexpr int kEntryGroupCount = 5;

// What reads the entry's value.
enum class EntryReader : std::int32_t {
    noise,     // the plug-in's noise (the animation or the height query)
    material,  // the water material (the shaders' constants)
    viewer,    // the viewer, the preview and the page only
    nothing,   // nothing in swell
};

struct EntryDescription {
    const char* name;  // the table's display name
    ParameterKind kind;
    // The table's default; for bools 0 (false) or 1 (true). An entry that an
    // initialisation argument sets takes that argument instead.
    float defaultValue;
    // What a person may type, minimum and maximum included, and the step a
    // key or a slider moves by (for a float at least a thousandth of the
    // range); bools 0, 1 and 1.
    float minimum;
    float maximum;
    float step;
    const char* unit;     // "" for bools
    const char* meaning;  // one line for a user
    EntryGroup group;
    EntryReader reader;
    InitArgument argument;  // InitArgument::none for all but four
};

// Entry `index` (0 to PARAM_COUNT - 1).
const EntryDescription& describeEntry(int index);

// "noise", "animation", "material", "viewer", "game".
const char* groupName(EntryGroup group);
// "the plug-in's noise", "the material", "the viewer only", "nothing".
const char* readerName(EntryReader reader);
// "octaves", "falloff", "speed", "multiplier"; "" for none.
const char* argumentName(InitArgument argument);

// Whether `value` lies in entry `index`'s range (a NaN never does).
bool inRange(int index, double value);

// Gives every entry its value: the arguments' four and the built-in defaults
// of the other twenty, as the initialisation does.
void assignDefaults(ParameterTable& table, const WaterArgs& args);

// The arguments that give a table its four argument entries, with `size`
// (which reaches only the vertex grid and is not in the table).
WaterArgs argumentsFromTable(const ParameterTable& table, std::int32_t size);

}  // namespace swell
