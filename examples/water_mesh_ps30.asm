// The water material for a mesh: pixel shader, ps_3_0.
//
// The hand-written twin of meshPixel in examples/water_mesh.fx: every block
// below carries the [Wn] tag of the HLSL lines it implements, and from the
// slopes on it is the full-screen water_ps30.asm ([P4] to [P11]), so the
// mesh is lit as the full-screen example is. Keep the forms equal. Each
// instruction reads at most one constant register.
//
// Register map (as in water_mesh.fx):
//   c0   xyz: the camera's position in world units (y up)
//   c1   xyz: unit vector towards the sun; w: sun shininess
//   c2   rgb: water colour; a: sun strength
//   c3   x: noise scale (map cells per world unit), y: noise strength,
//        z: relief, w: far distance (the haze is full there)
//   c4   rgb: sky colour at the horizon; a: fresnel F0
//   c5   rgb: sky colour at the zenith; a: ambient share of the body colour
//   s0   texture 0 (octaves 0 to 3), s1 texture 1 (octaves 4 to 7): wrap,
//        linear, mip linear
//   c20 to c23 are the literals below.
//
// Input: v0 xy: texture 0's coordinates, zw: texture 1's; v1 xyz: the world
// position; v2 xy: the mesh's own slope (0 for a flat mesh).
// Temporaries: r0 eyeRay, r1.x reach, r1.zw slope gains, r2 uv0, r3 uv1,
// r4 and r5 samples, r6 slope0 then slope, r7 slope1, r8 normal, r9 fresnel,
// r10 mirrored, r11 sky, r12 skyRise, r13 body, r14.x glint, r14.y haze,
// r15 water.
ps_3_0
def c20, 3.99993896, -2.0, 1.0, 0.5          // kTexelScale, kTexelBias, 1, 1/2
def c21, 5.0, 16.0, 0.0, 0.0                 // fresnel exponent, texture 1's tiling
def c22, 0.0078125, 0.0, 0.0, 0.0            // (kTexel, 0)
def c23, 0.0, 0.0078125, 0.0, 0.0            // (0, kTexel)
dcl_texcoord0 v0
dcl_texcoord1 v1.xyz
dcl_texcoord2 v2.xy
dcl_2d s0
dcl_2d s1

// [W1] float3 toPoint = place - eyePosition.xyz; float reach = length(toPoint);
//      float3 eyeRay = toPoint / reach;
add r0.xyz, v1, -c0
dp3 r1.x, r0, r0
rsq r1.y, r1.x
mul r0.xyz, r0, r1.y
rcp r1.x, r1.y

// [W2] float gain0 = noiseSurface.y * noiseSurface.z * noiseSurface.x * 0.5; float gain1 = gain0 * 16.0;
mov r1.z, c3.x
mul r1.z, r1.z, c3.y
mul r1.z, r1.z, c3.z
mul r1.z, r1.z, c20.w
mul r1.w, r1.z, c21.y
mov r2.xy, v0.xy
mov r3.xy, v0.zw

// [P4] float2 slope0 = heightDifferences(coarseHeights, uv.xy);
add r4, r2.xyxy, c22
texld r4, r4, s0
mad r4.x, r4.x, c20.x, c20.y
add r5, r2.xyxy, -c22
texld r5, r5, s0
mad r5.x, r5.x, c20.x, c20.y
add r6.x, r4.x, -r5.x
add r4, r2.xyxy, c23
texld r4, r4, s0
mad r4.x, r4.x, c20.x, c20.y
add r5, r2.xyxy, -c23
texld r5, r5, s0
mad r5.x, r5.x, c20.x, c20.y
add r6.y, r4.x, -r5.x

// [P5] float2 slope1 = heightDifferences(fineHeights, uv.zw);
add r4, r3.xyxy, c22
texld r4, r4, s1
mad r4.x, r4.x, c20.x, c20.y
add r5, r3.xyxy, -c22
texld r5, r5, s1
mad r5.x, r5.x, c20.x, c20.y
add r7.x, r4.x, -r5.x
add r4, r3.xyxy, c23
texld r4, r4, s1
mad r4.x, r4.x, c20.x, c20.y
add r5, r3.xyxy, -c23
texld r5, r5, s1
mad r5.x, r5.x, c20.x, c20.y
add r7.y, r4.x, -r5.x

// [P6] slope = gridSlope + slope0 * gain0 + slope1 * gain1; normal = normalize(float3(-slope.x, 1.0, -slope.y));
mul r6.xy, r6, r1.z
mad r6.xy, r7, r1.w, r6
add r6.xy, r6, v2
mov r7.x, -r6.x
mov r7.y, c20.z
mov r7.z, -r6.y
nrm r8.xyz, r7

// [P7] fresnel
dp3_sat r9.x, r8, -r0
add r9.x, -r9.x, c20.z
pow r9.x, r9.x, c21.x
add r9.y, -r9.x, c20.z
mad r9.x, r9.y, c4.w, r9.x

// [P8] the sky in the mirrored ray
mov r12.xyz, c5
add r12.xyz, r12, -c4
dp3 r10.w, r8, r0
add r10.w, r10.w, r10.w
mad r10.xyz, -r10.w, r8, r0
mov_sat r11.w, r10.y
mad r11.xyz, r12, r11.w, c4

// [P9] the body colour
dp3_sat r13.w, r8, c1
add r13.y, -r13.w, c20.z
mad r13.w, r13.y, c5.w, r13.w
mul r13.xyz, r13.w, c2

// [P10] the glint, and body and sky by the fresnel term
dp3_sat r14.x, r10, c1
pow r14.x, r14.x, c1.w
mul r14.x, r14.x, c2.w
mul r14.x, r14.x, r9.x
lrp r15.xyz, r9.x, r11, r13
add r15.xyz, r15, r14.x

// [W3] float haze = saturate(reach / noiseSurface.w); water = lerp(water, skyHorizon.rgb, haze * haze);
rcp r14.y, c3.w
mul_sat r14.y, r1.x, r14.y
mul r14.y, r14.y, r14.y
lrp r15.xyz, r14.y, c4, r15

// [W4] return float4(water, 1.0);
mov oC0.xyz, r15
mov oC0.w, c20.z
