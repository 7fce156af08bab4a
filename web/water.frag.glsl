#version 300 es
// Shaded water from the two noise textures: examples/water.hlsl's pixel
// shader in GLSL ES 3.00 for WebGL2. Its [Pn] blocks are that shader's,
// statement for statement (a test holds them equal, the types float2/3/4
// read vec2/3/4), with the same uniform names as its register map:
//
//   eyePosition  (c0)  xyz eye position, w far distance
//   sunDirection (c1)  xyz towards the sun, w shininess
//   waterColour  (c2)  rgb water colour, a sun strength
//   tiling       (c3)  repeats of textures 0 and 1 per world unit, slope gains
//   skyHorizon   (c4)  rgb horizon colour, a fresnel F0
//   skyZenith    (c5)  rgb zenith colour, a ambient share
//
// One thing differs: WebGL2 implementations need not filter 16-bit texels
// (SwiftShader has no EXT_texture_norm16), so the texels come as R16UI and
// this shader samples them as a Direct3D 9 sampler with linear filtering,
// linear mipmaps and wrap addressing samples an L16 texture, the way
// swell-preview's shaded view does: a texel reads texel / 65535, the level of
// detail comes from the pixel quad's derivatives of the texture coordinates,
// and the two nearest levels are blended.
precision highp float;
precision highp int;
precision highp usampler2D;

uniform vec4 eyePosition;
uniform vec4 sunDirection;
uniform vec4 waterColour;
uniform vec4 tiling;
uniform vec4 skyHorizon;
uniform vec4 skyZenith;

uniform usampler2D coarseHeights;  // texture 0: octaves 0 to 3
uniform usampler2D fineHeights;    // texture 1: octaves 4 to 7

in vec3 ray;
out vec4 pixelColour;

// A sampled texel s in 0..1 back to a height: h = s * kTexelScale + kTexelBias.
const float kTexelScale = 65535.0 / 16384.0;
const float kTexelBias = -32768.0 / 16384.0;
// One texel of level 0.
const float kTexel = 1.0 / 128.0;
const int kSide = 128;
const int kLastLevel = 7;

// HLSL's names for GLSL's clamp to 0..1 and mix.
float saturate(float x) { return clamp(x, 0.0, 1.0); }
vec3 lerp(vec3 a, vec3 b, float t) { return mix(a, b, t); }

// --- the sampler ------------------------------------------------------------

float texelAt(usampler2D heights, int x, int y, int level)
{
    int side = kSide >> level;
    ivec2 p = ivec2(x & (side - 1), y & (side - 1));  // wrap: the sides are powers of two
    return float(texelFetch(heights, p, level).r) / 65535.0;
}

// Bilinear filtering within one level; texel centres sit at half-texels.
float bilinear(usampler2D heights, vec2 uv, int level)
{
    float side = float(kSide >> level);
    vec2 at = uv * side - 0.5;
    vec2 cell = floor(at);
    vec2 f = at - cell;
    int x0 = int(mod(cell.x, side));
    int y0 = int(mod(cell.y, side));
    float top = mix(texelAt(heights, x0, y0, level), texelAt(heights, x0 + 1, y0, level), f.x);
    float bottom = mix(texelAt(heights, x0, y0 + 1, level), texelAt(heights, x0 + 1, y0 + 1, level), f.x);
    return mix(top, bottom, f.y);
}

// Linear between the two nearest levels; below 0 reads level 0, beyond the
// last the last.
float trilinear(usampler2D heights, vec2 uv, float lod)
{
    lod = clamp(lod, 0.0, float(kLastLevel));
    int lower = int(lod);
    float t = lod - float(lower);
    float a = bilinear(heights, uv, lower);
    if (t == 0.0 || lower >= kLastLevel) return a;
    return mix(a, bilinear(heights, uv, lower + 1), t);
}

// The level of detail of the pixel quad at uv: the log of the longer of the
// two texel-space steps to the neighbouring pixels.
float levelOfDetail(vec2 uv)
{
    vec2 dx = dFdx(uv) * float(kSide);
    vec2 dy = dFdy(uv) * float(kSide);
    float rho = max(length(dx), length(dy));
    return rho > 0.0 ? log2(rho) : 0.0;
}

float heightAt(usampler2D heights, vec2 uv, float lod)
{
    return trilinear(heights, uv, lod) * kTexelScale + kTexelBias;
}

// Height differences one texel either side along u and v: the central
// difference without its division, which the slope gains in tiling carry.
vec2 heightDifferences(usampler2D heights, vec2 uv)
{
    float lod = levelOfDetail(uv);
    return vec2(heightAt(heights, uv + vec2(kTexel, 0.0), lod) - heightAt(heights, uv - vec2(kTexel, 0.0), lod),
                heightAt(heights, uv + vec2(0.0, kTexel), lod) - heightAt(heights, uv - vec2(0.0, kTexel), lod));
}

void main()
{
    // [P1] the eye ray, unit length
    vec3 eyeRay = normalize(ray);
    // [P2] distance to the plane along the ray, capped at the far distance; a
    // ray that does not descend counts as one that barely does
    float reach = min(eyePosition.y / max(-eyeRay.y, 0.0001), eyePosition.w);
    // [P3] where the ray meets the water, and the two textures' coordinates there
    vec2 world = eyePosition.xz + eyeRay.xz * reach;
    vec2 uv0 = world * tiling.x;
    vec2 uv1 = world * tiling.y;
    // [P4] slopes of texture 0
    vec2 slope0 = heightDifferences(coarseHeights, uv0);
    // [P5] slopes of texture 1
    vec2 slope1 = heightDifferences(fineHeights, uv1);
    // [P6] world-space slope of the summed height and the surface normal
    vec2 slope = slope0 * tiling.z + slope1 * tiling.w;
    vec3 normal = normalize(vec3(-slope.x, 1.0, -slope.y));
    // [P7] fresnel (Schlick): little reflection looking down, a mirror at grazing angles
    float facing = saturate(dot(normal, -eyeRay));
    float grazing = pow(1.0 - facing, 5.0);
    float fresnel = grazing + (1.0 - grazing) * skyHorizon.w;
    // [P8] the sky seen in the mirrored ray
    vec3 skyRise = skyZenith.rgb - skyHorizon.rgb;
    vec3 mirrored = reflect(eyeRay, normal);
    vec3 sky = skyHorizon.rgb + skyRise * saturate(mirrored.y);
    // [P9] the water's own colour, lit by the sun with an ambient share
    float sunlit = saturate(dot(normal, sunDirection.xyz));
    float light = sunlit + (1.0 - sunlit) * skyZenith.w;
    vec3 body = waterColour.rgb * light;
    // [P10] the sun's glint in the mirrored ray, reflected as the sky is (by the
    // fresnel term), then body and sky by the fresnel term
    float glint = pow(saturate(dot(mirrored, sunDirection.xyz)), sunDirection.w) * waterColour.a * fresnel;
    vec3 water = lerp(body, sky, fresnel) + glint;
    // [P11] haze towards the horizon
    float haze = reach / eyePosition.w;
    water = lerp(water, skyHorizon.rgb, haze * haze);
    // [P12] the sky itself above the horizon
    vec3 above = skyHorizon.rgb + skyRise * saturate(eyeRay.y);
    // [P13] sky where the ray rises, water where it descends
    vec3 colour = eyeRay.y >= 0.0 ? above : water;
    pixelColour = vec4(colour, 1.0);
}
