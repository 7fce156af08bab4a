/*
 * Keeps one constant row of facts for each table entry and answers lookups on those rows. The same
 * rows drive the traffic between WaterArgs and a ParameterTable in both directions: a row's
 * argument column decides whether a value comes from the caller's arguments or from the row's
 * default, and on the way back which argument it refills. The table's constructor takes its names
 * and kinds from here, so a table is constructed first and given values by assignDefaults
 * afterwards. A row's position is its index, so a new entry needs its PARAM_ constant and its row
 * in the same place.
 */
#include "params/parameter_description.h"

namespace swell {
namespace {

using G = EntryGroup;
using R = EntryReader;
using A = InitArgument;

// Rounded up from pi/2 (1.570796...), so an exact quarter turn still lies within the range that
// ends here; kHalfTurn exceeds pi in the same way.
constexpr float kQuarterTurn = 1.5708f;  // the horizon, radians from the zenith
constexpr float kHalfTurn = 3.1416f;

// Indexed by the PARAM_ constants.
constexpr EntryDescription kEntries[PARAM_COUNT] = {
    {"Noise strength", KIND_FLOAT, 0.9f, 0.0f, 4.0f, 0.01f, "world units per noise unit",
     "how high the waves stand: the height query's result and the water's relief scale with it", G::noise, R::noise,
     A::none},
    {"Noise falloff", KIND_FLOAT, 0.5f, -1.0f, 2.0f, 0.01f, "ratio",
     "each octave's amplitude over the one before: below 1 the fine octaves are weaker, below 0 of alternate sign",
     G::noise, R::noise, A::falloff},
    {"Noise scale", KIND_FLOAT, 0.38f, 0.02f, 2.0f, 0.01f, "texels per world unit",
     "how densely the waves lie: one texel of texture 0 spans 1 / scale world units", G::noise, R::noise, A::none},
    {"Smooth heightmap", KIND_BOOL, 1.0f, 0.0f, 1.0f, 1.0f, "", "the game's switch for a smoothed height map",
     G::game, R::nothing, A::none},
    {"Reflection/Refraction strength", KIND_FLOAT, 0.1f, 0.0f, 1.0f, 0.01f, "ratio",
     "the game's share of reflection and refraction", G::game, R::nothing, A::none},
    {"Octaves", KIND_INT, 8.0f, 1.0f, 32.0f, 1.0f, "octaves",
     "how many octaves are animated and summed (octaves 0 to 3 fill texture 0, 4 to 7 texture 1)", G::noise, R::noise,
     A::octaves},
    {"Mipmap LOD Bias", KIND_FLOAT, 0.0f, -4.0f, 4.0f, 0.1f, "mip levels",
     "the game's bias of the textures' mip level", G::game, R::nothing, A::none},
    {"Animation speed", KIND_FLOAT, 1.0f, -20.0f, 20.0f, 0.05f, "base frames per second",
     "how fast octave 0 passes from one base frame to the next (negative runs backwards)", G::animation, R::noise,
     A::speed},
    {"Animation multi", KIND_FLOAT, 1.0f, 0.0f, 4.0f, 0.01f, "ratio", "each octave's speed over the one before",
     G::animation, R::noise, A::multiplier},
    {"Pause animation", KIND_BOOL, 0.0f, 0.0f, 1.0f, 1.0f, "", "stops the animation; the textures keep their frame",
     G::animation, R::noise, A::none},
    {"Render as points", KIND_BOOL, 0.0f, 0.0f, 1.0f, 1.0f, "", "the game's switch for drawing the grid as points",
     G::game, R::nothing, A::none},
    {"Projector elevation", KIND_FLOAT, 7.0f, 0.5f, 60.0f, 0.1f, "world units",
     "the eye's height above the water in the viewer, the preview and the page", G::viewer, R::viewer, A::none},
    {"Display rendertargets(D)", KIND_BOOL, 0.0f, 0.0f, 1.0f, 1.0f, "",
     "the game's switch for showing its render targets", G::game, R::nothing, A::none},
    {"Sun location vertical", KIND_FLOAT, 1.09f, 0.0f, kQuarterTurn, 0.01f, "radians from the zenith",
     "the sun's height: 0 overhead, 1.57 on the horizon", G::material, R::material, A::none},
    {"Sun location horizontal", KIND_FLOAT, 1.38f, -kHalfTurn, kHalfTurn, 0.01f,
     "radians about the up axis from +x towards +z", "the sun's direction, which the eye faces", G::material,
     R::material, A::none},
    {"Sun shininess", KIND_FLOAT, 84.0f, 1.0f, 512.0f, 1.0f, "exponent",
     "how tight the sun's glint is: higher is smaller and sharper", G::material, R::material, A::none},
    {"Sun strength", KIND_FLOAT, 12.0f, 0.0f, 50.0f, 0.1f, "ratio", "how bright the sun's glint is", G::material,
     R::material, A::none},
    {"water colour Red", KIND_FLOAT, 0.17f, 0.0f, 1.0f, 0.01f, "fraction of full intensity",
     "the red of the water's own colour", G::material, R::material, A::none},
    {"water colour Green", KIND_FLOAT, 0.27f, 0.0f, 1.0f, 0.01f, "fraction of full intensity",
     "the green of the water's own colour", G::material, R::material, A::none},
    {"water colour Blue", KIND_FLOAT, 0.26f, 0.0f, 1.0f, 0.01f, "fraction of full intensity",
     "the blue of the water's own colour", G::material, R::material, A::none},
    {"Toggle displacement", KIND_BOOL, 1.0f, 0.0f, 1.0f, 1.0f, "", "the game's switch for displacing its mesh",
     G::game, R::nothing, A::none},
    {"Render Duckie", KIND_BOOL, 1.0f, 0.0f, 1.0f, 1.0f, "", "the game's switch for its floating duck", G::game,
     R::nothing, A::none},
    {"Render Island", KIND_BOOL, 0.0f, 0.0f, 1.0f, 1.0f, "", "the game's switch for its island", G::game,
     R::nothing, A::none},
    {"Diffuse sky reflection", KIND_BOOL, 0.0f, 0.0f, 1.0f, 1.0f, "", "the game's switch for a diffuse sky reflection",
     G::game, R::nothing, A::none},
};

// Entry `index`'s value as the arguments give it.
void storeArgument(ParameterTable& table, int index, const WaterArgs& args) {
    // The row picks both the argument and the setter. Octaves alone goes through setInt, because
    // the slot is untyped and must hold an integer's bits for later reads through value.i.
    switch (kEntries[index].argument) {
    case A::octaves: table.setInt(index, args.octaves); break;
    case A::falloff: table.setFloat(index, args.falloff); break;
    case A::speed: table.setFloat(index, args.speed); break;
    case A::multiplier: table.setFloat(index, args.multiplier); break;
    case A::none: break;
    }
}

// The argument that entry `index` gives back.
void loadArgument(const ParameterTable& table, int index, WaterArgs& args) {
    // Mirrors storeArgument case by case; an argument added to one switch needs its case in the
    // other, or it no longer survives the round trip. Octaves is read straight from the slot, as
    // the table has no integer getter.
    switch (kEntries[index].argument) {
    case A::octaves: args.octaves = table.entries[index].value.i; break;
    case A::falloff: args.falloff = table.getFloat(index); break;
    case A::speed: args.speed = table.getFloat(index); break;
    case A::multiplier: args.multiplier = table.getFloat(index); break;
    case A::none: break;
    }
}

}  // namespace

// The index is not checked. The reference points into constant static data, so it stays valid for
// the whole run.
const EntryDescription& describeEntry(int index) { return kEntries[index]; }

const char* groupName(EntryGroup group) {
    switch (group) {
    case G::noise: return "noise";
    case G::animation: return "animation";
    case G::material: return "material";
    case G::viewer: return "viewer";
    case G::game: return "game";
    }
    // Reached only by a value that is none of the enumerators, which a cast from an integer can
    // produce. Callers then still get a printable string, not null.
    return "";
}

const char* readerName(EntryReader reader) {
    switch (reader) {
    case R::noise: return "the plug-in's noise";
    case R::material: return "the material";
    case R::viewer: return "the viewer only";
    case R::nothing: return "nothing";
    }
    return "";
}

const char* argumentName(InitArgument argument) {
    switch (argument) {
    case A::octaves: return "octaves";
    case A::falloff: return "falloff";
    case A::speed: return "speed";
    case A::multiplier: return "multiplier";
    case A::none: return "";
    }
    // The same empty string as for none, so a caller cannot tell an unknown value from an entry
    // without an argument.
    return "";
}

bool inRange(int index, double value) {
    const EntryDescription& e = kEntries[index];
    return value >= static_cast<double>(e.minimum) && value <= static_cast<double>(e.maximum);
}

// Writes values only; names, kinds and the selected entry stay as they are, so callers that want
// entry 0 selected do that themselves. Argument values are stored as given, without a call to
// inRange.
void assignDefaults(ParameterTable& table, const WaterArgs& args) {
    for (int i = 0; i < PARAM_COUNT; ++i) {
        const EntryDescription& e = kEntries[i];
        // Tested before the kind, so that an argument wins over the row's default. It also keeps
        // the one KIND_INT entry, octaves, out of the last branch, which stores float bits: 8.0f
        // there would read back through value.i as 1090519040. An integer entry without an
        // argument would need a branch of its own.
        if (e.argument != A::none)
            storeArgument(table, i, args);
        else if (e.kind == KIND_BOOL)
            table.setBool(i, e.defaultValue != 0.0f);
        else
            table.setFloat(i, e.defaultValue);
    }
}

WaterArgs argumentsFromTable(const ParameterTable& table, std::int32_t size) {
    // The size is only passed through. The other members start at the WaterArgs defaults, and the
    // loop overwrites all four, since each has a row naming it; a table filled from a falloff of
    // 0.7 gives 0.7 back.
    WaterArgs args{.size = size};
    for (int i = 0; i < PARAM_COUNT; ++i) loadArgument(table, i, args);
    return args;
}

}  // namespace swell
