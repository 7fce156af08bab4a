// Reading a 16-bit texture level back from a Direct3D 9 device: one
// read-only lock, the rows copied without their pitch padding. The viewer's
// --texels and the host's comparisons of the DLL's textures read this way.
#pragma once

#include "common/image.h"
#include "platform/d3d9_api.h"

namespace swell {

// Level `level` of `texture` into `out` (its side x side texels); false,
// leaving `out` as it was, when the texture is null or the level's
// description or its lock is refused.
bool readTextureLevel(IDirect3DTexture9* texture, unsigned level, Grey16Image& out);

}  // namespace swell
