// The water material for a mesh, for Direct3D 9 (shader model 3): an effect
// file with two techniques of one pass each, which share the pixel shader.
//
// Technique `water`: put it on a water surface mesh, a flat grid in the plane
// y = 0 of its object space (y is up), as large as the water. It samples
// swell's two textures as examples/water.hlsl does, and lights them with the
// same look (sun, glint, water colour, sky, fresnel, haze), seen from the
// game's camera instead of a fixed eye. The wind scrolls both textures'
// coordinates, so that the water drifts; a wind speed of 0 keeps it in place.
//
// Technique `displaced`: put it on the displaced grid that NoiseGrid fills
// (position, normal, u, v: 32 bytes a vertex), whose vertices stand on the
// water's heights, so that the silhouette moves and floating objects sit on
// the drawn surface. The grid's own slope, from its normals, is added to the
// textures' slopes, which give the detail between the vertices; on a flat
// grid the two techniques draw the same picture. Draw it without wind (the
// grid does not drift; refill it where the water should be instead).
//
// examples/water_mesh_vs30.asm, examples/water_displaced_vs30.asm and
// examples/water_mesh_ps30.asm are the three shaders written by hand in
// assembly ([Mn] and [Wn] tags mark the blocks), the form swell's own tests
// assemble and draw. Keep the forms equal.
//
// What the game sets, and when:
//
//   once, for a tuning: the six constants of water_tuning.fxh, included
//   below (swell-viewer's `c`, swell-preview --setup and the tuning page
//   print that file for the tuned values; replace the file with it):
//     sunDirection   c1  xyz: unit vector towards the sun; w: sun shininess
//     waterColour    c2  rgb: water colour; a: sun strength
//     noiseSurface   c3  x: noise scale, map cells per world unit
//                        ("Noise scale"); y: noise strength, world units per
//                        noise unit ("Noise strength"); z: relief, the factor
//                        that exaggerates the slopes for the lighting (6);
//                        w: far distance in world units, where the haze is full
//     skyHorizon     c4  rgb: sky colour at the horizon; a: fresnel F0, the
//                        reflectance looking straight down
//     skyZenith      c5  rgb: sky colour at the zenith; a: ambient share of
//                        the body colour (0: sunlit only, 1: flat)
//     wind           c6  xy: unit wind direction along world x and z; z: wind
//                        speed in world units per second; w: unused
//
//   every frame:
//     eyePosition          c0       xyz: the camera's position in world units
//     time                 c7       x: seconds; the drift is wind speed x time
//     worldViewProjection  c10-c13  the mesh's world, view and projection matrices
//     world                c14-c17  the mesh's world matrix
//
//   the textures, after every BmapToNoise / BmapToNoiseUnder:
//     heightTexture0  s0  texture 0 (octaves 0 to 3)
//     heightTexture1  s1  texture 1 (octaves 4 to 7)
//   both with wrap addressing and linear filtering, mipmaps included, as the
//   sampler states below say.
//
// A texel of either texture is a height h in noise units stored as
// h * 16384 + 32768 (D3DFMT_L16): a sample s in 0..1 is the height
// s * 3.99993896 - 2.0. Texture 1 continues the octaves of texture 0 at
// sixteen times its spatial frequency, so it is sampled at sixteen times the
// tiling; the height at a point is h0(uv) + h1(16 uv).

#include "water_tuning.fxh"

float4 eyePosition  : register(c0) = {0.0, 7.0, 0.0, 0.0};
float4 time         : register(c7) = {0.0, 0.0, 0.0, 0.0};
float4x4 worldViewProjection : register(c10);
float4x4 world               : register(c14);

texture heightTexture0;  // texture 0: octaves 0 to 3
texture heightTexture1;  // texture 1: octaves 4 to 7

sampler2D coarseHeights : register(s0) = sampler_state
{
    Texture = <heightTexture0>;
    AddressU = Wrap;
    AddressV = Wrap;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};
sampler2D fineHeights : register(s1) = sampler_state
{
    Texture = <heightTexture1>;
    AddressU = Wrap;
    AddressV = Wrap;
    MinFilter = Linear;
    MagFilter = Linear;
    MipFilter = Linear;
};

// A sampled texel s in 0..1 back to a height: h = s * kTexelScale + kTexelBias.
static const float kTexelScale = 65535.0 / 16384.0;
static const float kTexelBias = -32768.0 / 16384.0;
// One texel of level 0.
static const float kTexel = 1.0 / 128.0;

float heightAt(sampler2D heights, float2 uv)
{
    return tex2D(heights, uv).r * kTexelScale + kTexelBias;
}

// Height differences one texel either side along u and v.
float2 heightDifferences(sampler2D heights, float2 uv)
{
    return float2(heightAt(heights, uv + float2(kTexel, 0.0)) - heightAt(heights, uv - float2(kTexel, 0.0)),
                  heightAt(heights, uv + float2(0.0, kTexel)) - heightAt(heights, uv - float2(0.0, kTexel)));
}

struct MeshVertex
{
    float4 position  : POSITION;
    float4 uv        : TEXCOORD0;  // xy: texture 0's coordinates, zw: texture 1's
    float3 place     : TEXCOORD1;  // the world position
    float2 gridSlope : TEXCOORD2;  // the mesh's own slope, dy/dx and dy/dz in world units
};

// What both vertex shaders do: the clip position, the world position and
// the textures' coordinates.
MeshVertex placeVertex(float4 position)
{
    MeshVertex output;
    // [M1] the clip position
    output.position = mul(position, worldViewProjection);
    // [M2] the world position
    float3 place = mul(position, world).xyz;
    output.place = place;
    // [M3] the wind's drift moves the water along its direction: the textures
    // are read that far upwind
    float2 drift = wind.xy * (wind.z * time.x);
    float2 plane = place.xz - drift;
    // [M4] texture 0 repeats every 128 map cells; texture 1 sixteen times as often
    float2 uv0 = plane * (noiseSurface.x / 128.0);
    output.uv = float4(uv0, uv0 * 16.0);
    return output;
}

MeshVertex meshVertex(float4 position : POSITION)
{
    MeshVertex output = placeVertex(position);
    // [M5] a flat mesh has no slope of its own
    output.gridSlope = float2(0.0, 0.0);
    return output;
}

MeshVertex displacedVertex(float4 position : POSITION, float3 normal : NORMAL)
{
    MeshVertex output = placeVertex(position);
    // [D1] the grid's slope from its normal in world space (of any length,
    // pointing up): a normal (-sx, 1, -sz) scaled is a slope (sx, sz)
    float3 up = mul(normal, (float3x3)world);
    output.gridSlope = -up.xz / up.y;
    return output;
}

float4 meshPixel(float4 uv : TEXCOORD0, float3 place : TEXCOORD1, float2 gridSlope : TEXCOORD2) : COLOR0
{
    // [W1] the eye ray from the camera to this point, and its length
    float3 toPoint = place - eyePosition.xyz;
    float reach = length(toPoint);
    float3 eyeRay = toPoint / reach;
    // [W2] slope gains: a difference of two heights two texels apart over the
    // world distance of two texels, times the height of a noise unit and the
    // relief; texture 1's texels are sixteen times closer
    float gain0 = noiseSurface.y * noiseSurface.z * noiseSurface.x * 0.5;
    float gain1 = gain0 * 16.0;
    // [P4] [P5] slopes of both textures
    float2 slope0 = heightDifferences(coarseHeights, uv.xy);
    float2 slope1 = heightDifferences(fineHeights, uv.zw);
    // [P6] world-space slope of the summed height, with the mesh's own, and
    // the surface normal
    float2 slope = gridSlope + slope0 * gain0 + slope1 * gain1;
    float3 normal = normalize(float3(-slope.x, 1.0, -slope.y));
    // [P7] fresnel (Schlick)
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
    // [P10] the sun's glint, and body and sky by the fresnel term
    float glint = pow(saturate(dot(mirrored, sunDirection.xyz)), sunDirection.w) * waterColour.a * fresnel;
    float3 water = lerp(body, sky, fresnel) + glint;
    // [W3] haze with the distance from the camera
    float haze = saturate(reach / noiseSurface.w);
    water = lerp(water, skyHorizon.rgb, haze * haze);
    // [W4]
    return float4(water, 1.0);
}

technique water
{
    pass p0
    {
        VertexShader = compile vs_3_0 meshVertex();
        PixelShader = compile ps_3_0 meshPixel();
    }
}

technique displaced
{
    pass p0
    {
        VertexShader = compile vs_3_0 displacedVertex();
        PixelShader = compile ps_3_0 meshPixel();
    }
}
