// Which table entries the viewer's picture shows, and the viewer's own way of
// moving between entries and of resetting one.
//
// The viewer draws the water from the textures and the look: the noise
// entries (strength, falloff, scale, octaves, the animation's speed, ratio
// and pause), the eye's height and the sun and water colour entries change
// the picture. The other nine ("Smooth heightmap", "Render Duckie", ...) are
// the game's own switches, which nothing here reads: `n` and `p` pass over
// them and the help lists them as having no effect.
#pragma once

#include "params/parameter_table.h"

namespace swell::viewer {

// Whether a change of entry `index` shows in the viewer's picture.
bool changesPicture(int index);

// The next (step 1) or previous (step -1) entry from `from` that changes the
// picture, wrapping around the table.
int nextShownEntry(int from, int step);

// Gives the selected entry the value it has in `defaults` (the table as the
// initialisation arguments left it, before any --set or key).
void restoreDefault(ParameterTable& table, const ParameterTable& defaults);

}  // namespace swell::viewer
