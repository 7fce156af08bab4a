// The shaded view of a session's textures with the look of its table and wind.
#pragma once

#include "common/water_look.h"
#include "preview/session.h"
#include "preview/shading.h"

namespace swell::preview {

inline RgbImage renderSession(const Session& session, int width, int height) {
    return renderWater(sampledTexture(session.textureLevels(0)), sampledTexture(session.textureLevels(1)),
                       session.look(), width, height);
}

}  // namespace swell::preview
