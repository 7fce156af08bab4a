// Shaded water from the two noise textures: vertex shader, vs_3_0.
//
// The hand-written twin of waterVertex in examples/water.hlsl ([Vn] tags).
// It passes a full-screen quad through: v0 is a clip-space position, v1 the
// unnormalised eye ray of that corner, which the pixel shader receives
// interpolated as texcoord0. No constants.
vs_3_0
dcl_position v0
dcl_texcoord0 v1
dcl_position o0
dcl_texcoord0 o1.xyz

// [V1] output.position = position;
mov o0, v0
// [V2] output.ray = ray;
mov o1.xyz, v1
