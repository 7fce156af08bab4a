#version 300 es
// The full-picture quad of examples/water.hlsl's vertex shader: clip-space
// corners and the unnormalised eye ray of each, which the rasteriser
// interpolates across the picture.
in vec4 position;
in vec3 cornerRay;
out vec3 ray;

void main()
{
    gl_Position = position;  // [V1] already in clip space
    ray = cornerRay;         // [V2] the corner's eye ray
}
