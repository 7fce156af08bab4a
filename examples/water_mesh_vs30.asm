// The water material for a mesh: vertex shader, vs_3_0.
//
// The hand-written twin of meshVertex in examples/water_mesh.fx: every block
// below carries the [Mn] tag of the HLSL lines it implements. Keep the two
// equal. Each instruction reads at most one constant register.
//
// Register map (as in water_mesh.fx; the pixel shader's are the same numbers):
//   c3       x: noise scale (map cells per world unit), y: noise strength,
//            z: relief, w: far distance
//   c6       x, y: unit wind direction along world x and z; z: wind speed in
//            world units per second
//   c7       x: time in seconds (the drift is wind speed x time)
//   c10-c13  worldViewProjection, one column per register (row-vector
//            convention: clip = (x, y, z, 1) x M, as an effect loads a
//            column_major float4x4)
//   c14-c17  world, the same way
//   c20      the literals below
//
// Input: v0 the vertex position in object space (float3 or float4).
// Output: o0 clip position; o1 xy: texture 0's coordinates, zw: texture 1's;
// o2 xyz: the world position; o3 xy: the mesh's own slope (none: 0).
vs_3_0
def c20, 0.0078125, 16.0, 0.0, 1.0           // 1 / 128, texture 1's tiling over texture 0's
dcl_position v0
dcl_position o0
dcl_texcoord0 o1
dcl_texcoord1 o2.xyz
dcl_texcoord2 o3.xy

// [M1] output.position = mul(position, worldViewProjection);
dp4 o0.x, v0, c10
dp4 o0.y, v0, c11
dp4 o0.z, v0, c12
dp4 o0.w, v0, c13

// [M2] float3 place = mul(position, world).xyz; output.place = place;
dp4 r0.x, v0, c14
dp4 r0.y, v0, c15
dp4 r0.z, v0, c16
mov o2.xyz, r0

// [M3] float2 drift = wind.xy * (wind.z * time.x); float2 plane = place.xz - drift;
mov r1, c6
mul r1.z, r1.z, c7.x
mul r1.xy, r1, r1.z
add r2.xy, r0.xz, -r1.xy

// [M4] float2 uv0 = plane * (noiseSurface.x / 128.0); output.uv = float4(uv0, uv0 * 16.0);
mov r3, c3
mul r3.x, r3.x, c20.x
mul r4.xy, r2, r3.x
mul r4.zw, r4.xyxy, c20.y
mov o1, r4

// [M5] output.gridSlope = float2(0.0, 0.0);
mov o3.xy, c20.z
