// Shaded water from the two noise textures: pixel shader, ps_3_0.
//
// The hand-written twin of waterPixel in examples/water.hlsl: every block below
// carries the [Pn] tag of the HLSL lines it implements. Keep the two equal.
// Each instruction reads at most one constant register.
//
// Register map (as in water.hlsl):
//   c0   xyz: eye position in world units (y up, water at y = 0; upwind by a
//        wind's drift); w: far distance
//   c1   xyz: unit vector towards the sun; w: sun shininess
//   c2   rgb: water colour; a: sun strength
//   c3   x: repeats of texture 0 per world unit; y: of texture 1;
//        z: slope gain of texture 0; w: slope gain of texture 1
//   c4   rgb: sky colour at the horizon; a: fresnel F0
//   c5   rgb: sky colour at the zenith; a: ambient share of the body colour
//   s0   texture 0 (octaves 0 to 3), s1 texture 1 (octaves 4 to 7)
//   c20 to c23 are the literals below.
//
// Temporaries: r0 eyeRay, r1.x reach, r1.yz world, r2 uv0, r3 uv1, r4 and r5 samples,
// r6 slope0 then slope, r7 slope1, r8 normal, r9 fresnel, r10 mirrored,
// r11 sky, r12 skyRise, r13 body, r14.x glint, r14.y haze, r15 water, r16 above.
ps_3_0
def c20, 3.99993896, -2.0, 1.0, 0.0001       // kTexelScale, kTexelBias, 1, ray floor
def c21, 5.0, 0.0, 0.0, 0.0                  // fresnel exponent
def c22, 0.0078125, 0.0, 0.0, 0.0            // (kTexel, 0)
def c23, 0.0, 0.0078125, 0.0, 0.0            // (0, kTexel)
dcl_texcoord0 v0.xyz
dcl_2d s0
dcl_2d s1

// [P1] float3 eyeRay = normalize(ray);
nrm r0.xyz, v0

// [P2] float reach = min(eyePosition.y / max(-eyeRay.y, 0.0001), eyePosition.w);
max r1.x, -r0.y, c20.w
rcp r1.x, r1.x
mul r1.x, r1.x, c0.y
min r1.x, r1.x, c0.w

// [P3] world = eyePosition.xz + eyeRay.xz * reach; uv0 = world * tiling.x; uv1 = world * tiling.y;
mad r1.yz, r0.xxz, r1.x, c0.xxz
mul r2.xy, r1.yz, c3.x
mul r3.xy, r1.yz, c3.y

// [P4] float2 slope0 = heightDifferences(coarseHeights, uv0);
add r4, r2.xyxy, c22
texld r4, r4, s0
mad r4.x, r4.x, c20.x, c20.y                 // heightAt(uv0 + (kTexel, 0))
add r5, r2.xyxy, -c22
texld r5, r5, s0
mad r5.x, r5.x, c20.x, c20.y                 // heightAt(uv0 - (kTexel, 0))
add r6.x, r4.x, -r5.x
add r4, r2.xyxy, c23
texld r4, r4, s0
mad r4.x, r4.x, c20.x, c20.y                 // heightAt(uv0 + (0, kTexel))
add r5, r2.xyxy, -c23
texld r5, r5, s0
mad r5.x, r5.x, c20.x, c20.y                 // heightAt(uv0 - (0, kTexel))
add r6.y, r4.x, -r5.x

// [P5] float2 slope1 = heightDifferences(fineHeights, uv1);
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

// [P6] slope = slope0 * tiling.z + slope1 * tiling.w; normal = normalize(float3(-slope.x, 1.0, -slope.y));
mul r6.xy, r6, c3.z
mad r6.xy, r7, c3.w, r6
mov r7.x, -r6.x
mov r7.y, c20.z
mov r7.z, -r6.y
nrm r8.xyz, r7

// [P7] facing = saturate(dot(normal, -eyeRay)); grazing = pow(1.0 - facing, 5.0);
//      fresnel = grazing + (1.0 - grazing) * skyHorizon.w;
dp3_sat r9.x, r8, -r0
add r9.x, -r9.x, c20.z
pow r9.x, r9.x, c21.x
add r9.y, -r9.x, c20.z
mad r9.x, r9.y, c4.w, r9.x

// [P8] skyRise = skyZenith.rgb - skyHorizon.rgb; mirrored = reflect(eyeRay, normal);
//      sky = skyHorizon.rgb + skyRise * saturate(mirrored.y);
mov r12.xyz, c5
add r12.xyz, r12, -c4
dp3 r10.w, r8, r0
add r10.w, r10.w, r10.w
mad r10.xyz, -r10.w, r8, r0
mov_sat r11.w, r10.y
mad r11.xyz, r12, r11.w, c4

// [P9] sunlit = saturate(dot(normal, sunDirection.xyz)); light = sunlit + (1.0 - sunlit) * skyZenith.w;
//      body = waterColour.rgb * light;
dp3_sat r13.w, r8, c1
add r13.y, -r13.w, c20.z
mad r13.w, r13.y, c5.w, r13.w
mul r13.xyz, r13.w, c2

// [P10] glint = pow(saturate(dot(mirrored, sunDirection.xyz)), sunDirection.w) * waterColour.a * fresnel;
//       water = lerp(body, sky, fresnel) + glint;
dp3_sat r14.x, r10, c1
pow r14.x, r14.x, c1.w
mul r14.x, r14.x, c2.w
mul r14.x, r14.x, r9.x
lrp r15.xyz, r9.x, r11, r13
add r15.xyz, r15, r14.x

// [P11] haze = reach / eyePosition.w; water = lerp(water, skyHorizon.rgb, haze * haze);
rcp r14.y, c0.w
mul r14.y, r1.x, r14.y
mul r14.y, r14.y, r14.y
lrp r15.xyz, r14.y, c4, r15

// [P12] above = skyHorizon.rgb + skyRise * saturate(eyeRay.y);
mov_sat r16.w, r0.y
mad r16.xyz, r12, r16.w, c4

// [P13] colour = eyeRay.y >= 0.0 ? above : water; return float4(colour, 1.0);
cmp r16.xyz, r0.y, r16, r15
mov oC0.xyz, r16
mov oC0.w, c20.z
