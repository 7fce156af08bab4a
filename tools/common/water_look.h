// The look of the water: one description of the sun, the colours and the eye
// that swell-preview's shaded view, swell-viewer and the example shader
// (examples/water.hlsl, whose register defaults are these values) all use.
//
// The sun, glint and water colour come from the parameter table's entries;
// the eye's height is "Projector elevation", and "Noise scale" and "Noise
// strength" place the textures in the world as the height query does. The
// rest is the look's own.
#pragma once

#include "params/parameter_table.h"

namespace swell {

inline constexpr float kDefaultEyeYaw = 1.38f;        // the default sun's azimuth: the eye faces the glint
inline constexpr float kDefaultEyeDistance = 40.0f;   // world units

struct WaterLook {
    float sunVertical = 1.09f;    // the sun's angle from the zenith, radians
    float sunHorizontal = 1.38f;  // its azimuth about the up axis, from +x towards +z, radians
    float sunShininess = 84.0f;   // exponent of the glint
    float sunStrength = 12.0f;    // factor of the glint
    float waterColour[3] = {0.17f, 0.27f, 0.26f};

    float eyeHeight = 7.0f;       // world units above the water
    // The camera orbits the point of the water it looks at, the focus: it
    // faces eyeYaw (radians about the up axis from +x towards +z, as the sun's
    // azimuth) from eyeDistance world units away along the water, and so looks
    // down at atan(eyeHeight / eyeDistance). The focus is where the default
    // camera, standing over the origin, looks; turning or moving the camera
    // moves neither the focus nor the sun.
    float eyeYaw = kDefaultEyeYaw;
    float eyeDistance = kDefaultEyeDistance;
    float fieldOfView = 1.0f;     // vertical, radians
    float farDistance = 600.0f;   // water beyond this is drawn as horizon haze
    float noiseScale = 0.38f;     // map cells per world unit, as the height query reads it
    float noiseStrength = 0.9f;   // world units per noise unit
    float relief = 6.0f;          // exaggeration of the slopes for the lighting
    float skyHorizon[3] = {0.72f, 0.80f, 0.86f};
    float skyZenith[3] = {0.25f, 0.42f, 0.66f};
    float fresnelF0 = 0.02f;      // reflectance looking straight down
    float ambient = 0.45f;        // share of the body colour that needs no sun

    // The wind the mesh material's water drifts with: its direction about the
    // up axis from +x towards +z (radians, as the sun's azimuth) and its speed
    // in world units per second. A speed of 0 keeps the water in place.
    float windDirection = 0.0f;
    float windSpeed = 0.0f;
    // How long the wind has blown, in seconds, for the full-screen picture:
    // the water has drifted windSpeed x windSeconds along the wind since 0.
    float windSeconds = 0.0f;
};

// The wind's drift after `seconds`: (x, z) in world units.
void windDrift(const WaterLook& look, float seconds, float drift[2]);

// The look of the table's tuning: its sun, glint, water colour, projector
// elevation (as the eye's height) and noise scale and strength; the rest as
// WaterLook has it.
WaterLook lookFromTable(const ParameterTable& table);

// The pixel shader's constants c0 to c5 (the register map of water.hlsl).
// The eye stands at the origin of the water as it lay at time 0 less the
// wind's drift after look.windSeconds, so the water moves past it with the
// wind.
void waterConstants(const WaterLook& look, float c[6][4]);

// The mesh material's tuned constants (examples/water_tuning.fxh, which
// water_mesh.fx includes, and the registers of its assembly twins), c1 to c6:
// what a game sets once for a tuning. The game sets the others every frame (the camera's
// position c0, the time c7, the matrices c10 to c17).
struct MaterialConstant {
    const char* name;     // the constant's name in water_mesh.fx
    int reg;              // its register
    const char* stages;   // the shaders that read it: "pixel", "vertex" or "vertex and pixel"
    const char* meaning;  // what its four components hold
};
constexpr int kMeshTunedConstants = 6;
extern const MaterialConstant kMeshConstants[kMeshTunedConstants];

// Their values for `look`, in the order of kMeshConstants.
void meshConstants(const WaterLook& look, float c[kMeshTunedConstants][4]);

// The eye faces its yaw, looking down at its focus; y is up.
struct EyeBasis {
    float forward[3], right[3], up[3];
};
EyeBasis eyeBasis(const WaterLook& look);

// Where the eye stands over the water as it lay at time 0, (x, z) in world
// units: the focus less eyeDistance along the yaw, the origin for the
// default camera.
void eyePlace(const WaterLook& look, float place[2]);

// The unnormalised eye rays through the four corners of a width x height
// picture (top left, top right, bottom left, bottom right), which the vertex
// shader hands on and the pixel shader receives interpolated.
void cornerRays(const WaterLook& look, int width, int height, float rays[4][3]);

}  // namespace swell
