// A shaded view of the water from the two textures.
//
// Heights come from the texels as the device holds them: height =
// (texel - 32768) / 16384. The field at a world position is, as in the height
// query, strength * (t0(p) + t1(16 p)) with p = position * scale in cells of
// texture 0: texture 1 repeats sixteen times across one tile of texture 0.
// Slopes come from neighbouring texels (central differences on every mip
// level), and each texture is read at the mip level that matches the area a
// pixel covers, blended between the two nearest levels.
//
// The camera stands "Projector elevation" above the mean water level and looks
// towards the sun's azimuth, tilted down, so that the sun's glitter is in view.
// The sun direction has polar angle "Sun location vertical" (radians from the
// zenith) and azimuth "Sun location horizontal" (radians from +x towards +z).
// A pixel mixes the water colour lit by the sun with the sky's reflection by a
// Fresnel weight, and adds the sun's Phong highlight ("Sun shininess" as the
// exponent, "Sun strength" as its brightness).
#pragma once

#include <vector>

#include "params/parameter_table.h"
#include "preview/images.h"

namespace swell::preview {

struct Vec {
    double x = 0, y = 0, z = 0;
};

// One mip level's heights and slopes (per cell of the texture's level 0).
struct HeightLevel {
    int side = 0;
    std::vector<float> height, slopeX, slopeZ;
};

// A texture's levels, largest first.
struct HeightChain {
    std::vector<HeightLevel> levels;
};

HeightChain buildHeightChain(const std::vector<Grey16Image>& texels);

struct Sample {
    double height = 0, slopeX = 0, slopeZ = 0;
};

// Bilinear at level `lod` (fractions blend the two nearest levels) at (cx, cz)
// in level-0 cells; the texture wraps at every edge.
Sample sampleChain(const HeightChain& chain, double cx, double cz, double lod);

struct WaterLook {
    Vec sun;  // unit vector towards the sun
    double shininess = 84, sunStrength = 12;
    double water[3] = {0.17, 0.27, 0.26};
    double strength = 0.9, scale = 0.38;
    double elevation = 7;
};

WaterLook lookFromTable(const ParameterTable& table);

// The water's height and slopes in world units at world position (x, z),
// read at the detail that `footprint` world units per sample allow.
Sample surfaceAt(const HeightChain& t0, const HeightChain& t1, const WaterLook& look, double x, double z,
                 double footprint);

// Linear colour of water with `normal`, seen along the unit ray `view` (from
// the eye towards the water).
void shadeWater(const WaterLook& look, const Vec& normal, const Vec& view, double rgb[3]);

// The picture, width x height pixels, four samples per pixel.
RgbImage renderWater(const HeightChain& t0, const HeightChain& t1, const WaterLook& look, int width, int height);

}  // namespace swell::preview
