// Which table entries the viewer's picture shows, and the viewer's own way of
// moving between entries and of resetting one.
//
// The viewer draws the water from the textures and the look: every entry
// that something reads (the noise's, the material's and the eye's height, as
// the entries' descriptions say) changes the picture. The others ("Smooth
// heightmap", "Render Duckie", ...) are the game's own switches, which nothing
// here reads: `n` and `p` pass over them and the help lists them as having no
// effect.
#pragma once

#include <string>

#include "params/parameter_table.h"

namespace swell::viewer {

// Whether a change of entry `index` shows in the viewer's picture.
bool changesPicture(int index);

// The next (step 1) or previous (step -1) entry from `from` that changes the
// picture, wrapping around the table.
int nextShownEntry(int from, int step);

// Moves the selected entry one step of its description up (direction 1) or
// down (-1): a float by its step, an integer by its step, a bool toggles.
// Nothing is clamped, as in the table's own editing.
void stepSelected(ParameterTable& table, int direction);

// The selected entry's step as the overlay shows it: "step 0.01 radians from
// the zenith", "step 1 octaves"; "toggles" for a bool.
std::string stepText(const ParameterTable& table);

// Gives the selected entry the value it has in `defaults` (the table as the
// initialisation arguments left it, before any --set or key).
void restoreDefault(ParameterTable& table, const ParameterTable& defaults);

}  // namespace swell::viewer
