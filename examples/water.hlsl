// Shaded water from the two noise textures, for Direct3D 9 (shader model 3).
//
// This is the readable form. examples/water_ps30.asm and examples/water_vs30.asm
// are the same shaders written by hand in assembly, block by block: each block
// there is marked with the [Pn] / [Vn] tag of the lines below that it carries
// out. Keep the two forms equal when you change either.
//
// The plane y = 0 is the water. Each pixel gets the eye ray through it, finds
// where that ray meets the plane, and reads the height field there from both
// textures: texture 0 holds octaves 0 to 3, texture 1 octaves 4 to 7, each
// 128 x 128 texels of D3DFMT_L16 with a full mip chain. The plug-in stores a
// height h (in noise units) as the texel h * 16384 + 32768, so a sample s in
// 0..1 turns back into
//
//     h = (s * 65535 - 32768) / 16384 = s * 3.99993896 - 2.0
//
// The octaves of texture 1 continue those of texture 0 at sixteen times the
// spatial frequency, so texture 1 is sampled at sixteen times the tiling of
// texture 0; the full height is h0(uv) + h1(16 uv). Both textures tile
// seamlessly: bind them with wrap addressing and linear filtering, mipmaps
// included.
//
// Register map (the same in the assembly):
//   c0   xyz: eye position in world units (y is up, the water is y = 0); a
//        wind moves the eye upwind by its drift, so the water moves past it
//        w:   farthest distance at which the water is drawn; the haze is full there
//   c1   xyz: unit vector towards the sun
//        w:   sun shininess (the exponent of the glint)
//   c2   rgb: water colour
//        a:   sun strength (the glint's factor)
//   c3   x:   repeats of texture 0 per world unit
//        y:   repeats of texture 1 per world unit (16 times x)
//        z:   slope gain of texture 0: turns a difference of two samples one
//             texel either side into a world-space slope
//        w:   slope gain of texture 1
//   c4   rgb: sky colour at the horizon
//        a:   reflectance of the water seen straight from above (fresnel F0)
//   c5   rgb: sky colour at the zenith
//        a:   ambient share of the water's body colour (0: sunlit only, 1: flat)
//   s0   texture 0 (octaves 0 to 3)
//   s1   texture 1 (octaves 4 to 7)
//
// The vertex shader takes clip-space positions and the unnormalised eye ray
// of each corner of a full-screen quad; the rays are interpolated across it.

// The initial values are the default look (the parameter table's defaults for
// the sun, the glint, the water colour, the eye height and the noise scale and
// strength): what swell-preview and swell-viewer draw without tuning. A test
// holds them equal to the tools' look.
float4 eyePosition  : register(c0) = float4(0.0, 7.0, 0.0, 600.0);
float4 sunDirection : register(c1) = float4(0.1681407, 0.4624853, 0.8705378, 84.0);
float4 waterColour  : register(c2) = float4(0.17, 0.27, 0.26, 12.0);
float4 tiling       : register(c3) = float4(0.00296875, 0.0475, 1.026, 16.416);
float4 skyHorizon   : register(c4) = float4(0.72, 0.80, 0.86, 0.02);
float4 skyZenith    : register(c5) = float4(0.25, 0.42, 0.66, 0.45);

sampler2D coarseHeights : register(s0);  // texture 0: octaves 0 to 3
sampler2D fineHeights   : register(s1);  // texture 1: octaves 4 to 7

// A sampled texel s in 0..1 back to a height: h = s * kTexelScale + kTexelBias.
static const float kTexelScale = 65535.0 / 16384.0;
static const float kTexelBias = -32768.0 / 16384.0;
// One texel of level 0.
static const float kTexel = 1.0 / 128.0;

float heightAt(sampler2D heights, float2 uv)
{
    return tex2D(heights, uv).r * kTexelScale + kTexelBias;
}

// Height differences one texel either side along u and v: the central
// difference without its division, which the slope gains in c3 carry.
float2 heightDifferences(sampler2D heights, float2 uv)
{
    return float2(heightAt(heights, uv + float2(kTexel, 0.0)) - heightAt(heights, uv - float2(kTexel, 0.0)),
                  heightAt(heights, uv + float2(0.0, kTexel)) - heightAt(heights, uv - float2(0.0, kTexel)));
}

struct WaterVertex
{
    float4 position : POSITION;
    float3 ray      : TEXCOORD0;
};

WaterVertex waterVertex(float4 position : POSITION, float3 ray : TEXCOORD0)
{
    WaterVertex output;
    output.position = position;  // [V1] already in clip space
    output.ray = ray;            // [V2] the corner's eye ray
    return output;
}

float4 waterPixel(float3 ray : TEXCOORD0) : COLOR0
{
    // [P1] the eye ray, unit length
    float3 eyeRay = normalize(ray);
    // [P2] distance to the plane along the ray, capped at the far distance; a
    // ray that does not descend counts as one that barely does
    float reach = min(eyePosition.y / max(-eyeRay.y, 0.0001), eyePosition.w);
    // [P3] where the ray meets the water, and the two textures' coordinates there
    float2 world = eyePosition.xz + eyeRay.xz * reach;
    float2 uv0 = world * tiling.x;
    float2 uv1 = world * tiling.y;
    // [P4] slopes of texture 0
    float2 slope0 = heightDifferences(coarseHeights, uv0);
    // [P5] slopes of texture 1
    float2 slope1 = heightDifferences(fineHeights, uv1);
    // [P6] world-space slope of the summed height and the surface normal
    float2 slope = slope0 * tiling.z + slope1 * tiling.w;
    float3 normal = normalize(float3(-slope.x, 1.0, -slope.y));
    // [P7] fresnel (Schlick): little reflection looking down, a mirror at grazing angles
    float facing = saturate(dot(normal, -eyeRay));
    float grazing = pow(1.0 - facing, 5.0);
    float fresnel = grazing + (1.0 - grazing) * skyHorizon.w;
    // [P8] the sky seen in the mirrored ray
    float3 skyRise = skyZenith.rgb - skyHorizon.rgb;
    float3 mirrored = reflect(eyeRay, normal);
    float3 sky = skyHorizon.rgb + skyRise * saturate(mirrored.y);
    // [P9] the water's own colour, lit by the sun with an ambient share
    float sunlit = saturate(dot(normal, sunDirection.xyz));
    float light = sunlit + (1.0 - sunlit) * skyZenith.w;
    float3 body = waterColour.rgb * light;
    // [P10] the sun's glint in the mirrored ray, reflected as the sky is (by the
    // fresnel term), then body and sky by the fresnel term
    float glint = pow(saturate(dot(mirrored, sunDirection.xyz)), sunDirection.w) * waterColour.a * fresnel;
    float3 water = lerp(body, sky, fresnel) + glint;
    // [P11] haze towards the horizon
    float haze = reach / eyePosition.w;
    water = lerp(water, skyHorizon.rgb, haze * haze);
    // [P12] the sky itself above the horizon
    float3 above = skyHorizon.rgb + skyRise * saturate(eyeRay.y);
    // [P13] sky where the ray rises, water where it descends
    float3 colour = eyeRay.y >= 0.0 ? above : water;
    return float4(colour, 1.0);
}
