/*
 * Works out the water picture on the processor. renderWater turns the look into six constant rows
 * and four corner rays, then shares the rows of pixels among threads. For each pixel it finds
 * where the rays of the pixel's 2 x 2 quad meet the water, derives a level of detail per texture
 * from the spacing of those points, and passes the pixel's own ray to shadePixel. That samples
 * heights around the hit point, builds a normal from their differences and mixes reflection, body
 * colour, glint and haze. The render threads share the textures and constants read-only and write
 * separate rows.
 */
#include "preview/shading.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

namespace swell::preview {
namespace {

// A sampled texel s in 0..1 back to a height: s * kTexelScale + kTexelBias.
constexpr float kTexelScale = 65535.0f / 16384.0f;
// Texel 32768 is height 0: its sample times kTexelScale is 2, and the bias takes 2 away. Texel 0
// gives -2, texel 65535 just under 2.
constexpr float kTexelBias = -32768.0f / 16384.0f;
constexpr float kTexel = 1.0f / 128.0f;  // one texel of level 0
constexpr int kMaxThreads = 16;

int g_threadLimit = -1;  // test seam: threads that may start, -1 for any

float saturate(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }  // NaN reads 0
float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Wraps a whole-numbered float into 0..side-1. The remainder is taken before the conversion to
// int, so a coordinate too large for an int still converts. fmod keeps the sign, hence the last
// step: -1 with side 128 becomes 127.
int wrapIndex(float i, int side) {
    if (!std::isfinite(i)) return 0;
    const double m = std::fmod(static_cast<double>(i), static_cast<double>(side));
    const int k = static_cast<int>(m);
    return k < 0 ? k + side : k;
}

// Texel centres lie at half steps, hence the - 0.5. With n = 128 and u = 0, x is -0.5, so columns
// 127 and 0 are mixed half and half across the wrap.
float bilinear(const SampledTexture::Level& level, float u, float v) {
    const int n = level.side;
    const float x = u * static_cast<float>(n) - 0.5f, y = v * static_cast<float>(n) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float a = x - fx, b = y - fy;
    const int x0 = wrapIndex(fx, n), y0 = wrapIndex(fy, n);
    const int x1 = x0 + 1 == n ? 0 : x0 + 1, y1 = y0 + 1 == n ? 0 : y0 + 1;
    const auto at = [&](int yy, int xx) { return level.samples[static_cast<std::size_t>(yy) * n + xx]; };
    const float top = lerp(at(y0, x0), at(y0, x1), a);
    const float bottom = lerp(at(y1, x0), at(y1, x1), a);
    const float value = lerp(top, bottom, b);
    // An infinite coordinate makes the weights NaN; the first texel stands in, so the result stays
    // finite.
    return std::isfinite(value) ? value : at(0, 0);
}

float heightAt(const SampledTexture& t, float u, float v, float lod) {
    return sampleTexture(t, u, v, lod) * kTexelScale + kTexelBias;
}

// The eye ray through pixel (x, y): the corner rays interpolated at the
// pixel's centre, as the rasteriser hands them to the pixel shader.
void rayThrough(const float corners[4][3], int width, int height, int x, int y, float ray[3]) {
    const float tx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float ty = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    // Corners 0 and 1 are the top edge from left to right, 2 and 3 the bottom edge.
    for (int k = 0; k < 3; ++k) {
        const float top = lerp(corners[0][k], corners[1][k], tx);
        const float bottom = lerp(corners[2][k], corners[3][k], tx);
        ray[k] = lerp(top, bottom, ty);
    }
}

void normalise(const float in[3], float out[3]) {
    // A zero or NaN length gives the zero vector instead of a division by it.
    const float length = std::sqrt(dot3(in, in));
    for (int k = 0; k < 3; ++k) out[k] = length > 0.0f ? in[k] / length : 0.0f;
}

// [P1] to [P3] of the shader: where the ray meets the water, in world x, z,
// and how far along the ray that is.
void waterPoint(const float c[6][4], const float ray[3], float eyeRay[3], float& reach, float world[2]) {
    normalise(ray, eyeRay);
    // The eye's height over the ray's fall per unit: height 2 and a fall of 0.5 give a reach of 4.
    // The floor of 0.0001 keeps level and rising rays from a zero or negative divisor, and c[0][3]
    // caps the reach.
    reach = std::min(c[0][1] / std::max(-eyeRay[1], 0.0001f), c[0][3]);
    world[0] = c[0][0] + eyeRay[0] * reach;
    world[1] = c[0][2] + eyeRay[2] * reach;
}

// The level of detail of a texture repeated `tiles` times per world unit over
// a pixel quad whose corners meet the water at w00, w10 (one pixel right)
// and w01 (one pixel down).
float levelOfDetail(float tiles, int side, const float w00[2], const float w10[2], const float w01[2]) {
    const float scale = tiles * static_cast<float>(side);
    const float dxu = (w10[0] - w00[0]) * scale, dxv = (w10[1] - w00[1]) * scale;
    const float dyu = (w01[0] - w00[0]) * scale, dyv = (w01[1] - w00[1]) * scale;
    const float rho = std::max(std::sqrt(dxu * dxu + dxv * dxv), std::sqrt(dyu * dyu + dyv * dyv));
    // Catches NaN as well as 0, whose logarithm would be minus infinity. A footprint of 4 texels
    // per pixel gives level 2; one below a texel gives a negative level, which sampleTexture reads
    // as 0.
    if (!(rho > 0.0f)) return 0.0f;
    return std::log2(rho);
}

}  // namespace

SampledTexture sampledTexture(const std::vector<Grey16Image>& levels) {
    SampledTexture texture;
    for (const Grey16Image& image : levels) {
        SampledTexture::Level level;
        // The width alone sets the side, so the levels must be square.
        level.side = image.width;
        level.samples.resize(image.pixels.size());
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            level.samples[i] = static_cast<float>(image.pixels[i]) / 65535.0f;
        texture.levels.push_back(std::move(level));
    }
    return texture;
}

float sampleTexture(const SampledTexture& texture, float u, float v, float lod) {
    if (texture.levels.empty()) return 0.0f;
    const float top = static_cast<float>(texture.levels.size() - 1);
    // Written as a negation so that NaN also reads level 0.
    if (!(lod > 0.0f)) lod = 0.0f;
    if (lod > top) lod = top;
    const int lower = static_cast<int>(lod);
    const float t = lod - static_cast<float>(lower);
    const float a = bilinear(texture.levels[static_cast<std::size_t>(lower)], u, v);
    if (t == 0.0f || lower + 1 >= static_cast<int>(texture.levels.size())) return a;
    // The fraction is the weight of the coarser level: lod 2.25 takes three quarters of level 2
    // and a quarter of level 3.
    return lerp(a, bilinear(texture.levels[static_cast<std::size_t>(lower + 1)], u, v), t);
}

// The constants as used here: c[0] is the eye's x, height and z, then the greatest reach; c[1] the
// direction to the sun and the glint's exponent; c[2] the body colour and the glint's strength;
// c[3] the two tilings and the two slope weights; c[4] the horizon colour and the reflectance seen
// face on; c[5] the upper sky colour and the light left where no sun falls.
Rgb shadePixel(const SampledTexture& t0, const SampledTexture& t1, const float c[6][4], const float ray[3],
               float lod0, float lod1) {
    float eyeRay[3], reach, world[2];
    waterPoint(c, ray, eyeRay, reach, world);
    const float uv0[2] = {world[0] * c[3][0], world[1] * c[3][0]};
    const float uv1[2] = {world[0] * c[3][1], world[1] * c[3][1]};
    // [P4], [P5] height differences one texel either side
    const auto differences = [&](const SampledTexture& t, const float uv[2], float lod, float out[2]) {
        // The step is kTexel at every level of detail, and the difference is not divided by the
        // distance between the samples; the weights in c[3] apply to it as it is.
        out[0] = heightAt(t, uv[0] + kTexel, uv[1], lod) - heightAt(t, uv[0] - kTexel, uv[1], lod);
        out[1] = heightAt(t, uv[0], uv[1] + kTexel, lod) - heightAt(t, uv[0], uv[1] - kTexel, lod);
    };
    float slope0[2], slope1[2];
    differences(t0, uv0, lod0, slope0);
    differences(t1, uv1, lod1, slope1);
    // [P6]
    const float slope[2] = {slope0[0] * c[3][2] + slope1[0] * c[3][3], slope0[1] * c[3][2] + slope1[1] * c[3][3]};
    const float raw[3] = {-slope[0], 1.0f, -slope[1]};
    float normal[3];
    normalise(raw, normal);
    // [P7]
    const float toEye[3] = {-eyeRay[0], -eyeRay[1], -eyeRay[2]};
    const float facing = saturate(dot3(normal, toEye));
    const float grazing = std::pow(1.0f - facing, 5.0f);
    // Reflectance runs from c[4][3] looking straight along the normal to 1 at a grazing view. With
    // c[4][3] = 0.02 and facing 0.5, grazing is 0.03125 and fresnel about 0.051.
    const float fresnel = grazing + (1.0f - grazing) * c[4][3];
    // [P8]
    const float along = 2.0f * dot3(normal, eyeRay);
    const float mirrored[3] = {eyeRay[0] - along * normal[0], eyeRay[1] - along * normal[1],
                               eyeRay[2] - along * normal[2]};
    float skyRise[3], sky[3];
    for (int k = 0; k < 3; ++k) {
        skyRise[k] = c[5][k] - c[4][k];
        sky[k] = c[4][k] + skyRise[k] * saturate(mirrored[1]);
    }
    // [P9]
    const float sunlit = saturate(dot3(normal, c[1]));
    const float light = sunlit + (1.0f - sunlit) * c[5][3];
    // [P10]
    const float shine = saturate(dot3(mirrored, c[1]));
    // The test on shine matters when the exponent is 0: pow(0, 0) is 1 and would light surfaces
    // turned away from the sun.
    float glint = (shine > 0.0f ? std::pow(shine, c[1][3]) : 0.0f) * c[2][3] * fresnel;
    // An infinite glint would turn the haze blend into infinity minus infinity, which is NaN; 1e30
    // keeps the arithmetic finite.
    if (!std::isfinite(glint)) glint = glint > 0.0f ? 1e30f : 0.0f;
    // [P11] haze, [P12] sky above the horizon, [P13] which of the two
    const float haze = reach / c[0][3];
    float out[3];
    for (int k = 0; k < 3; ++k) {
        const float body = c[2][k] * light;
        float water = lerp(body, sky[k], fresnel) + glint;
        // Squared, so near water stays clear: half the greatest reach takes a quarter of the
        // horizon colour, the full reach all of it.
        water = lerp(water, c[4][k], haze * haze);
        const float above = c[4][k] + skyRise[k] * saturate(eyeRay[1]);
        // At eyeRay[1] = 0 the sky is exactly c[4], the colour that water at full reach has too,
        // so the two meet without an edge.
        out[k] = eyeRay[1] >= 0.0f ? above : water;
    }
    return {out[0], out[1], out[2]};
}

void limitRenderThreadsForTesting(int threadsThatStart) { g_threadLimit = threadsThatStart; }

RgbImage renderWater(const SampledTexture& t0, const SampledTexture& t1, const WaterLook& look, int width, int height) {
    RgbImage image(width, height);
    if (width <= 0 || height <= 0) return image;
    float c[6][4], corners[4][3];
    waterConstants(look, c);
    cornerRays(look, width, height, corners);
    // A texture without levels samples as 0 everywhere and adds no slope; side 1 just gives
    // levelOfDetail a number to work with.
    const int side0 = t0.levels.empty() ? 1 : t0.levels[0].side;
    const int side1 = t1.levels.empty() ? 1 : t1.levels[0].side;

    const auto worldOf = [&](int x, int y, float world[2]) {
        float ray[3], eyeRay[3], reach;
        rayThrough(corners, width, height, x, y, ray);
        waterPoint(c, ray, eyeRay, reach, world);
    };
    const auto renderRows = [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < width; ++x) {
                // The level of detail comes from the pixel's 2 x 2 quad.
                const int qx = x & ~1, qy = y & ~1;
                // Pixel (5, 3) uses the quad at (4, 2). Each pixel works out its quad itself, so a
                // band may start on an odd row without changing the result. At an odd width or
                // height the quad reaches past the picture, and rayThrough extrapolates.
                float w00[2], w10[2], w01[2];
                worldOf(qx, qy, w00);
                worldOf(qx + 1, qy, w10);
                worldOf(qx, qy + 1, w01);
                const float lod0 = levelOfDetail(c[3][0], side0, w00, w10, w01);
                const float lod1 = levelOfDetail(c[3][1], side1, w00, w10, w01);
                float ray[3];
                rayThrough(corners, width, height, x, y, ray);
                const Rgb colour = shadePixel(t0, t1, c, ray, lod0, lod1);
                // Rounds to the nearest step: 0.5 becomes 128. NaN becomes 0 through saturate.
                const auto byte = [](float v) {
                    return static_cast<std::uint8_t>(std::floor(saturate(v) * 255.0f + 0.5f));
                };
                image.set(x, y, byte(colour.r), byte(colour.g), byte(colour.b));
            }
    };

    // Bands of rows on threads of their own; a thread that cannot be started
    // leaves its band (and those after it) to the calling thread.
    const int wanted = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u,
                                                   static_cast<unsigned>(kMaxThreads)));
    // Rounded up so that the bands cover every row: 180 rows for 8 threads make bands of 23, and
    // the last one, from row 161, has 19.
    const int band = (height + wanted - 1) / wanted;
    std::vector<std::thread> workers;
    int first = band;
    for (; first < height; first += band) {
        if (g_threadLimit >= 0 && static_cast<int>(workers.size()) >= g_threadLimit) break;
        try {
            workers.emplace_back(renderRows, first, std::min(first + band, height));
        } catch (const std::system_error&) {
            break;
        }
    }
    renderRows(0, std::min(band, height));
    // After an early break, first is the start of the earliest band without a thread; otherwise it
    // is at or past height and nothing is left.
    if (first < height) renderRows(first, height);
    // The workers use image, the constants and the corners of this call by reference, so they must
    // end before it returns.
    for (std::thread& worker : workers) worker.join();
    return image;
}

}  // namespace swell::preview
