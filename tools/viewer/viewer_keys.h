// The viewer's keys: what each one does to the parameter table or the viewer.
//
// A script (--keys) is a string of the same characters that the keyboard
// types, one per frame; '.' plays no key on its frame.
//
//   n  next entry        p  previous entry     (also Down and Up)
//   +  step up           -  step down          (also = and Right, Left)
//   *  scale up          /  scale down         (also ], [ and Page Up, Page Down)
//   r  restore the entry's default   space  pause or resume the animation
//   c  print the set-up  s  save a screenshot  x  reset the device
//   .  nothing            W  resize the window  M  minimise and restore it
//                         (., W and M in scripts only)     Escape quits
#pragma once

#include <string>
#include <vector>

#include "params/parameter_table.h"

namespace swell::viewer {

enum class Action {
    None,
    Next,
    Previous,
    StepUp,
    StepDown,
    ScaleUp,
    ScaleDown,
    Reset,
    Pause,
    PrintTuning,
    Screenshot,
    ResetDevice,
    Resize,
    MinimiseRestore,
    Quit,
};

// The action of a typed character; None for a character that has none.
Action actionForChar(char c);
// The action of a key without a character (arrows, page keys, Escape).
Action actionForVirtualKey(unsigned key);

// Whether the character is valid in a --keys script ('.' included).
bool isScriptKey(char c);
// The valid script characters, for messages.
std::string scriptKeys();

// Applies a table action: Next and Previous move the selection to the next
// or previous entry that changes the picture (viewer_entries.h), wrapping
// around the table; the step actions move the selected entry by its
// description's step (stepSelected), the scale actions are the table's own; Reset gives it its value in `defaults`;
// Pause toggles "Pause animation". Returns false, and changes nothing, for an
// action that is not about the table.
bool applyToTable(Action action, ParameterTable& table, const ParameterTable& defaults);

// The key hints drawn on screen, one short item each ("n/p entry", ...),
// which the viewer lays out in as many lines as its width needs.
const std::vector<std::string>& keyHints();

}  // namespace swell::viewer
