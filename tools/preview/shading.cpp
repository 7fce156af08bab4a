#include "preview/shading.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace swell::preview {
namespace {

constexpr double kTexelBias = 32768.0;
constexpr double kTexelOne = 16384.0;
constexpr double kDetailRatio = 16.0;  // texture 1 runs at 16 times texture 0's frequency
constexpr double kPi = 3.14159265358979323846;

// Camera: tilted down so that the horizon sits near the top edge.
constexpr double kPitch = 17.0 * kPi / 180.0;
constexpr double kVerticalFov = 44.0 * kPi / 180.0;
constexpr double kMinimumElevation = 0.25;

// Reflectance of water at normal incidence (Schlick's approximation).
constexpr double kFresnelBase = 0.02;
constexpr double kAmbient = 0.35;
constexpr double kSunColour[3] = {1.0, 0.94, 0.82};
constexpr double kSkyZenith[3] = {0.16, 0.34, 0.66};
constexpr double kSkyHorizon[3] = {0.66, 0.76, 0.86};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec normalise(Vec a) {
    const double length = std::sqrt(dot(a, a));
    return length > 0 ? (1.0 / length) * a : Vec{0, 1, 0};
}

int wrap(int i, int side) { return ((i % side) + side) % side; }

void skyColour(const Vec& direction, double rgb[3]) {
    const double up = std::clamp(direction.y, 0.0, 1.0);
    const double t = 1.0 - std::pow(1.0 - up, 3.0);
    for (int c = 0; c < 3; ++c) rgb[c] = kSkyHorizon[c] + (kSkyZenith[c] - kSkyHorizon[c]) * t;
}

Sample sampleLevel(const HeightLevel& level, double cx, double cz, int index) {
    // Texel k of level L covers cells [k 2^L, (k + 1) 2^L); its centre is the
    // sample point, so that level 0 texel k sits at cell k.
    const double size = std::ldexp(1.0, index);
    double a = (cx + 0.5) / size - 0.5, b = (cz + 0.5) / size - 0.5;
    // Positions beyond any float's reach (from extreme table values) read the
    // origin rather than converting an infinity to an index.
    if (!std::isfinite(a) || !std::isfinite(b)) a = b = 0.0;
    const double fa = std::floor(a), fb = std::floor(b);
    const double u = a - fa, v = b - fb;
    const int side = level.side;
    const int x0 = wrap(static_cast<int>(std::fmod(fa, side)), side), x1 = wrap(x0 + 1, side);
    const int z0 = wrap(static_cast<int>(std::fmod(fb, side)), side), z1 = wrap(z0 + 1, side);
    auto blend = [&](const std::vector<float>& f) {
        const auto at = [&](int z, int x) { return static_cast<double>(f[static_cast<std::size_t>(z) * side + x]); };
        const double top = at(z0, x0) + (at(z0, x1) - at(z0, x0)) * u;
        const double bottom = at(z1, x0) + (at(z1, x1) - at(z1, x0)) * u;
        return top + (bottom - top) * v;
    };
    return {blend(level.height), blend(level.slopeX), blend(level.slopeZ)};
}

}  // namespace

HeightChain buildHeightChain(const std::vector<Grey16Image>& texels) {
    HeightChain chain;
    for (std::size_t n = 0; n < texels.size(); ++n) {
        const Grey16Image& image = texels[n];
        HeightLevel level;
        level.side = image.width;
        const std::size_t cells = static_cast<std::size_t>(image.width) * image.height;
        level.height.resize(cells);
        level.slopeX.resize(cells);
        level.slopeZ.resize(cells);
        for (std::size_t i = 0; i < cells; ++i)
            level.height[i] = static_cast<float>((image.pixels[i] - kTexelBias) / kTexelOne);
        // Central differences between the neighbouring texels, per cell of
        // level 0: a texel of level L spans 2^L cells.
        const double span = 2.0 * std::ldexp(1.0, static_cast<int>(n));
        const int side = level.side;
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                const auto h = [&](int zz, int xx) {
                    return static_cast<double>(level.height[static_cast<std::size_t>(wrap(zz, side)) * side + wrap(xx, side)]);
                };
                const std::size_t i = static_cast<std::size_t>(z) * side + x;
                level.slopeX[i] = static_cast<float>((h(z, x + 1) - h(z, x - 1)) / span);
                level.slopeZ[i] = static_cast<float>((h(z + 1, x) - h(z - 1, x)) / span);
            }
        chain.levels.push_back(std::move(level));
    }
    return chain;
}

Sample sampleChain(const HeightChain& chain, double cx, double cz, double lod) {
    if (chain.levels.empty()) return {};
    const double top = static_cast<double>(chain.levels.size() - 1);
    lod = std::clamp(lod, 0.0, top);
    const int lower = static_cast<int>(std::floor(lod));
    const int upper = std::min(lower + 1, static_cast<int>(top));
    const double t = lod - lower;
    const Sample a = sampleLevel(chain.levels[static_cast<std::size_t>(lower)], cx, cz, lower);
    if (t == 0.0 || upper == lower) return a;
    const Sample b = sampleLevel(chain.levels[static_cast<std::size_t>(upper)], cx, cz, upper);
    return {a.height + (b.height - a.height) * t, a.slopeX + (b.slopeX - a.slopeX) * t,
            a.slopeZ + (b.slopeZ - a.slopeZ) * t};
}

WaterLook lookFromTable(const ParameterTable& table) {
    WaterLook look;
    const double polar = table.getFloat(PARAM_SUN_VERTICAL);
    const double azimuth = table.getFloat(PARAM_SUN_HORIZONTAL);
    look.sun = normalise({std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)});
    look.shininess = table.getFloat(PARAM_SUN_SHININESS);
    look.sunStrength = table.getFloat(PARAM_SUN_STRENGTH);
    look.water[0] = table.getFloat(PARAM_WATER_RED);
    look.water[1] = table.getFloat(PARAM_WATER_GREEN);
    look.water[2] = table.getFloat(PARAM_WATER_BLUE);
    look.strength = table.getFloat(PARAM_STRENGTH);
    look.scale = table.getFloat(PARAM_SCALE);
    look.elevation = table.getFloat(PARAM_ELEVATION);
    return look;
}

Sample surfaceAt(const HeightChain& t0, const HeightChain& t1, const WaterLook& look, double x, double z,
                 double footprint) {
    // World units to cells of texture 0, and on to texture 1's cells.
    const double cx = x * look.scale, cz = z * look.scale;
    const double cells = std::max(std::fabs(footprint * look.scale), 1e-12);
    const Sample a = sampleChain(t0, cx, cz, std::log2(cells));
    const Sample b = sampleChain(t1, kDetailRatio * cx, kDetailRatio * cz, std::log2(kDetailRatio * cells));
    // d/dx of t1(16 p) is 16 t1'(16 p); p = x * scale.
    const double slope = look.strength * look.scale;
    return {look.strength * (a.height + b.height), slope * (a.slopeX + kDetailRatio * b.slopeX),
            slope * (a.slopeZ + kDetailRatio * b.slopeZ)};
}

void shadeWater(const WaterLook& look, const Vec& normal, const Vec& view, double rgb[3]) {
    const Vec toEye = -1.0 * view;
    const double facing = std::max(dot(normal, toEye), 0.0);
    const double fresnel = kFresnelBase + (1.0 - kFresnelBase) * std::pow(1.0 - facing, 5.0);

    Vec reflected = view - (2.0 * dot(view, normal)) * normal;
    if (reflected.y < 0) reflected.y = -reflected.y;  // a ray into the water sees the sky it came from
    reflected = normalise(reflected);

    double sky[3];
    skyColour(reflected, sky);
    const double lit = kAmbient + (1.0 - kAmbient) * std::max(dot(normal, look.sun), 0.0);
    const double glint = std::pow(std::max(dot(reflected, look.sun), 0.0), std::max(look.shininess, 0.0));
    for (int c = 0; c < 3; ++c)
        rgb[c] = (1.0 - fresnel) * look.water[c] * lit + fresnel * (sky[c] + look.sunStrength * glint * kSunColour[c]);
}

RgbImage renderWater(const HeightChain& t0, const HeightChain& t1, const WaterLook& look, int width, int height) {
    RgbImage image(width, height);
    if (width <= 0 || height <= 0) return image;

    const double eye = std::max(static_cast<double>(look.elevation), kMinimumElevation);
    const double yaw = std::atan2(look.sun.z, look.sun.x);
    const Vec forward{std::cos(yaw) * std::cos(kPitch), -std::sin(kPitch), std::sin(yaw) * std::cos(kPitch)};
    const Vec right = normalise(cross(forward, {0, 1, 0}));
    const Vec up = cross(right, forward);
    const double tanHalf = std::tan(kVerticalFov / 2);
    const double aspect = static_cast<double>(width) / height;
    constexpr int kGrid = 2;  // samples per pixel along each axis
    const double sampleAngle = 2.0 * tanHalf / (height * kGrid);

    // Every pixel depends on nothing but its own rays, so bands of rows run on
    // their own threads and the picture is the same for any thread count.
    const auto renderRows = [&](int firstRow, int endRow) {
    for (int py = firstRow; py < endRow; ++py)
        for (int px = 0; px < width; ++px) {
            double sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    const double ndcX = ((px + (sx + 0.5) / kGrid) / width) * 2.0 - 1.0;
                    const double ndcY = 1.0 - ((py + (sy + 0.5) / kGrid) / height) * 2.0;
                    const Vec ray = normalise(forward + (ndcX * tanHalf * aspect) * right + (ndcY * tanHalf) * up);
                    double rgb[3];
                    if (ray.y > -1e-4) {
                        skyColour(ray, rgb);
                    } else {
                        // The flat water plane, then the field's slopes there.
                        const double distance = eye / -ray.y;
                        const double footprint = distance * sampleAngle / std::sqrt(-ray.y);
                        const Sample s = surfaceAt(t0, t1, look, distance * ray.x, distance * ray.z, footprint);
                        shadeWater(look, normalise({-s.slopeX, 1.0, -s.slopeZ}), ray, rgb);
                    }
                    for (int c = 0; c < 3; ++c) sum[c] += rgb[c];
                }
            std::uint8_t out[3];
            for (int c = 0; c < 3; ++c) {
                double v = sum[c] / (kGrid * kGrid);
                if (!(v > 0.0)) v = 0.0;  // also NaN, from infinite slopes
                if (v > 1.0) v = 1.0;
                out[c] = static_cast<std::uint8_t>(std::floor(v * 255.0 + 0.5));
            }
            image.set(px, py, out[0], out[1], out[2]);
        }
    };
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    const int band = (height + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (int first = band; first < height; first += band)
        workers.emplace_back(renderRows, first, std::min(first + band, height));
    renderRows(0, std::min(band, height));
    for (std::thread& worker : workers) worker.join();
    return image;
}

}  // namespace swell::preview
