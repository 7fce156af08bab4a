#include "common/setup_block.h"

#include "common/tuning_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace swell::setup {
namespace {

// The shortest text that reads back to the same float, as a game script or
// an effect file is written: 600 rather than 6e+02; an exponent only for
// numbers that need one (below 1e-4 or from 1e9 on).
std::string number(float value) {
    const float magnitude = std::fabs(value);
    if (magnitude != 0.0f && (magnitude < 1e-4f || magnitude >= 1e9f)) return tuning::floatText(value);
    char text[48];
    for (int decimals = 0; decimals <= 12; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    return tuning::floatText(value);
}

}  // namespace

std::string noiseinitLine(const WaterArgs& a) {
    return "Noiseinit(" + std::to_string(a.size) + ", 0, " + std::to_string(a.octaves) + ", " + number(a.falloff) +
           ", " + number(a.speed) + ", " + number(a.multiplier) + ");";
}

std::string setupBlock(const WaterArgs& arguments, const WaterLook& look, std::optional<std::uint32_t> seed) {
    std::string text = "// " + noiseinitLine(arguments) + "\n";
    if (seed) {
        const WaterArgs& a = arguments;
        text += "// seed " + std::to_string(*seed) + ": this water is libswell's swell_create_seeded(" +
                std::to_string(a.size) + ", " + std::to_string(a.octaves) + ", " + number(a.falloff) + ", " +
                number(a.speed) + ", " + number(a.multiplier) + ", clock_ms, " + std::to_string(*seed) +
                "); the plug-in takes no seed, its own water is the unseeded one\n";
    }
    float values[kMeshTunedConstants][4];
    meshConstants(look, values);
    for (int i = 0; i < kMeshTunedConstants; ++i) {
        const MaterialConstant& constant = kMeshConstants[i];
        text += "float4 " + std::string(constant.name) + " : register(c" + std::to_string(constant.reg) + ") = {";
        for (int k = 0; k < 4; ++k) text += (k > 0 ? ", " : "") + number(values[i][k]);
        text += "};  // " + std::string(constant.stages) + " shader; " + constant.meaning + "\n";
    }
    return text;
}

}  // namespace swell::setup

namespace swell::setup {

std::string tuningBlock(const ParameterTable& table, const tuning::Tuning& options) {
    std::string text = setupBlock(argumentsFromTable(table, options.water.size), tuning::lookOf(table, options),
                                  options.seed);
    // A moved camera is the game's own, not the material's: a comment to go by.
    if (options.yaw != kDefaultEyeYaw || options.distance != kDefaultEyeDistance)
        text += "// camera of this picture (the game places its own): yaw " + number(options.yaw) +
                " radians, distance " + number(options.distance) + " and elevation " +
                number(table.getFloat(PARAM_ELEVATION)) + " world units\n";
    return text;
}

}  // namespace swell::setup
