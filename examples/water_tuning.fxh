// Noiseinit(128, 0, 8, 0.7, 2, 1.25);
float4 sunDirection : register(c1) = {0.16814068, 0.46248534, 0.8705378, 84};  // pixel shader; xyz: unit vector towards the sun; w: sun shininess
float4 waterColour : register(c2) = {0.17, 0.27, 0.26, 12};  // pixel shader; rgb: water colour; a: sun strength
float4 noiseSurface : register(c3) = {0.38, 0.9, 6, 600};  // vertex and pixel shader; x: noise scale, y: noise strength, z: relief, w: far distance
float4 skyHorizon : register(c4) = {0.72, 0.8, 0.86, 0.02};  // pixel shader; rgb: sky colour at the horizon; a: fresnel F0
float4 skyZenith : register(c5) = {0.25, 0.42, 0.66, 0.45};  // pixel shader; rgb: sky colour at the zenith; a: ambient share of the body colour
float4 wind : register(c6) = {1, 0, 0, 0};  // vertex shader; x, y: unit wind direction along world x and z; z: wind speed, world units per second
