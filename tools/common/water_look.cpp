/*
 * Turns a WaterLook into shader constants and view rays. lookFromTable fills the table's share of
 * the look; windDrift and eyePlace give horizontal offsets, which waterConstants combines with the
 * look's angles, colours and scales. meshConstants takes some rows of that result and adds the
 * scale and wind in their raw form. eyeBasis and cornerRays build the camera's rays from the same
 * heading and distance that eyePlace uses, so position and view agree.
 */
#include "common/water_look.h"

#include <cmath>
#include <cstring>

namespace swell {
namespace {

// Texture 1's octaves run at sixteen times the frequency of texture 0's.
constexpr float kFineTiling = 16.0f;
constexpr float kMapSide = 128.0f;

}  // namespace

WaterLook lookFromTable(const ParameterTable& table) {
    // Fields not assigned below, such as the relief, the sky, the wind and the camera's heading,
    // keep the defaults of WaterLook.
    WaterLook look;
    look.sunVertical = table.getFloat(PARAM_SUN_VERTICAL);
    look.sunHorizontal = table.getFloat(PARAM_SUN_HORIZONTAL);
    look.sunShininess = table.getFloat(PARAM_SUN_SHININESS);
    look.sunStrength = table.getFloat(PARAM_SUN_STRENGTH);
    look.waterColour[0] = table.getFloat(PARAM_WATER_RED);
    look.waterColour[1] = table.getFloat(PARAM_WATER_GREEN);
    look.waterColour[2] = table.getFloat(PARAM_WATER_BLUE);
    look.eyeHeight = table.getFloat(PARAM_ELEVATION);
    look.noiseScale = table.getFloat(PARAM_SCALE);
    look.noiseStrength = table.getFloat(PARAM_STRENGTH);
    return look;
}

void windDrift(const WaterLook& look, float seconds, float drift[2]) {
    // Speed 2 for 3 seconds in direction 0 gives a drift of (6, 0).
    const float distance = look.windSpeed * seconds;
    drift[0] = std::cos(look.windDirection) * distance;
    drift[1] = std::sin(look.windDirection) * distance;
}

void waterConstants(const WaterLook& look, float c[6][4]) {
    float drift[2];
    windDrift(look, look.windSeconds, drift);
    float place[2];
    eyePlace(look, place);
    // A noise scale of 4 gives 4 / 128 = 0.03125 here and 0.5 for the fine texture.
    const float tiles0 = look.noiseScale / kMapSide;
    const float tiles1 = tiles0 * kFineTiling;
    // A difference of two heights two texels apart, over the world distance
    // of two texels, times the height of a noise unit and the relief.
    const float gain0 = look.noiseStrength * look.relief * tiles0 * kMapSide / 2.0f;
    // kMapSide cancels out, so with scale 4, strength 1 and relief 1 the gains are 2 and 32.
    const float gain1 = look.noiseStrength * look.relief * tiles1 * kMapSide / 2.0f;
    const float theta = look.sunVertical, phi = look.sunHorizontal;
    // Taking the drift from the eye's place makes a pattern sampled there move with the wind. The
    // sun's theta is measured from straight up: 0 gives (0, 1, 0) whatever phi is.
    const float values[6][4] = {
        {place[0] - drift[0], look.eyeHeight, place[1] - drift[1], look.farDistance},
        {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi), look.sunShininess},
        {look.waterColour[0], look.waterColour[1], look.waterColour[2], look.sunStrength},
        {tiles0, tiles1, gain0, gain1},
        {look.skyHorizon[0], look.skyHorizon[1], look.skyHorizon[2], look.fresnelF0},
        {look.skyZenith[0], look.skyZenith[1], look.skyZenith[2], look.ambient},
    };
    std::memcpy(c, values, sizeof values);
}

// Row i describes row i of what meshConstants writes, so a change of order has to be made in both.
const MaterialConstant kMeshConstants[kMeshTunedConstants] = {
    {"sunDirection", 1, "pixel", "xyz: unit vector towards the sun; w: sun shininess"},
    {"waterColour", 2, "pixel", "rgb: water colour; a: sun strength"},
    {"noiseSurface", 3, "vertex and pixel", "x: noise scale, y: noise strength, z: relief, w: far distance"},
    {"skyHorizon", 4, "pixel", "rgb: sky colour at the horizon; a: fresnel F0"},
    {"skyZenith", 5, "pixel", "rgb: sky colour at the zenith; a: ambient share of the body colour"},
    {"wind", 6, "vertex", "x, y: unit wind direction along world x and z; z: wind speed, world units per second"},
};

void meshConstants(const WaterLook& look, float c[kMeshTunedConstants][4]) {
    float full[6][4];
    waterConstants(look, full);
    // Rows 0 and 3 of full are left out: they hold the drifted eye and the derived tilings,
    // whereas this material gets the scale, strength, relief and wind themselves.
    const float values[kMeshTunedConstants][4] = {
        {full[1][0], full[1][1], full[1][2], full[1][3]},
        {full[2][0], full[2][1], full[2][2], full[2][3]},
        {look.noiseScale, look.noiseStrength, look.relief, look.farDistance},
        {full[4][0], full[4][1], full[4][2], full[4][3]},
        {full[5][0], full[5][1], full[5][2], full[5][3]},
        {std::cos(look.windDirection), std::sin(look.windDirection), look.windSpeed, 0.0f},
    };
    std::memcpy(c, values, sizeof values);
}

void eyePlace(const WaterLook& look, float place[2]) {
    // The default camera's focus, then back from it along the yaw: for the
    // default camera the two products are the same floats and cancel exactly.
    const float focus[2] = {kDefaultEyeDistance * std::cos(kDefaultEyeYaw),
                            kDefaultEyeDistance * std::sin(kDefaultEyeYaw)};
    // The focus stays fixed while the eye orbits it: at the default yaw, twice the default
    // distance puts the eye at minus the focus.
    place[0] = focus[0] - look.eyeDistance * std::cos(look.eyeYaw);
    place[1] = focus[1] - look.eyeDistance * std::sin(look.eyeYaw);
}

EyeBasis eyeBasis(const WaterLook& look) {
    const float yaw = look.eyeYaw;
    // Negative for an eye above the water, so the view tilts down; equal height and distance give
    // 45 degrees.
    const float pitch = -std::atan2(look.eyeHeight, look.eyeDistance);
    EyeBasis b{};
    b.forward[0] = std::cos(pitch) * std::cos(yaw);
    b.forward[1] = std::sin(pitch);
    b.forward[2] = std::cos(pitch) * std::sin(yaw);
    // Left-handed, y up: right = up x forward, up = forward x right.
    b.right[0] = std::sin(yaw);
    // With no vertical part the camera never rolls, and right keeps unit length at every pitch.
    b.right[1] = 0.0f;
    b.right[2] = -std::cos(yaw);
    b.up[0] = b.forward[1] * b.right[2] - b.forward[2] * b.right[1];
    b.up[1] = b.forward[2] * b.right[0] - b.forward[0] * b.right[2];
    b.up[2] = b.forward[0] * b.right[1] - b.forward[1] * b.right[0];
    return b;
}

void cornerRays(const WaterLook& look, int width, int height, float rays[4][3]) {
    const EyeBasis b = eyeBasis(look);
    const float halfHeight = std::tan(look.fieldOfView / 2.0f);
    // The field of view is the vertical angle, and the width follows from the picture's shape:
    // 1600 by 800 makes halfWidth twice halfHeight. The height must not be zero.
    const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
    const float corners[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    // The rays are not normalised: each reaches one unit along forward, so blending them linearly
    // across the picture gives the right ray for every point.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            rays[i][k] = b.forward[k] + corners[i][0] * halfWidth * b.right[k] + corners[i][1] * halfHeight * b.up[k];
}

}  // namespace swell
