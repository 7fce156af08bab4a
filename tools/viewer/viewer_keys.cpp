/*
 * Turns characters and virtual keys into Action values and carries out those that concern the
 * parameter table. kCharKeys serves typed keys and scripts alike, and isScriptKey and scriptKeys
 * read it too, so a character added there is also accepted and listed for scripts. applyToTable
 * returns false for the remaining actions, which the caller then handles itself.
 */
#include "viewer_keys.h"

#include "viewer_entries.h"

#include <windows.h>

namespace swell::viewer {
namespace {

struct CharKey {
    char c;
    Action action;
};

constexpr CharKey kCharKeys[] = {
    {'n', Action::Next},        {'p', Action::Previous},
    {'+', Action::StepUp},      {'=', Action::StepUp},      {'-', Action::StepDown},
    {'*', Action::ScaleUp},     {']', Action::ScaleUp},     {'/', Action::ScaleDown},  {'[', Action::ScaleDown},
    {'r', Action::Reset},       {' ', Action::Pause},
    {'c', Action::PrintTuning}, {'s', Action::Screenshot},  {'x', Action::ResetDevice},
    // Scripts only: typed letters arrive in lower case.
    {'W', Action::Resize},      {'M', Action::MinimiseRestore},
};

// Kept out of kCharKeys because it maps to no action; isScriptKey and scriptKeys therefore add it
// themselves.
constexpr char kScriptPause = '.';

}  // namespace

Action actionForChar(char c) {
    for (const CharKey& key : kCharKeys)
        if (key.c == c) return key.action;
    return Action::None;
}

Action actionForVirtualKey(unsigned key) {
    switch (key) {
    case VK_DOWN: return Action::Next;
    case VK_UP: return Action::Previous;
    case VK_RIGHT: return Action::StepUp;
    case VK_LEFT: return Action::StepDown;
    // VK_PRIOR is Page Up and VK_NEXT is Page Down, so VK_NEXT is unrelated to Action::Next.
    case VK_PRIOR: return Action::ScaleUp;
    case VK_NEXT: return Action::ScaleDown;
    case VK_ESCAPE: return Action::Quit;
    default: return Action::None;
    }
}

bool isScriptKey(char c) { return c == kScriptPause || actionForChar(c) != Action::None; }

std::string scriptKeys() {
    std::string keys;
    for (const CharKey& key : kCharKeys) {
        // A bare space would be invisible in a message, so it is spelled out.
        if (key.c == ' ')
            keys += "space ";
        else
            keys += std::string(1, key.c) + " ";
    }
    return keys + kScriptPause;
}

// True means that the action belongs to the table, even if nothing changed, as when no other entry
// can be selected.
bool applyToTable(Action action, ParameterTable& table, const ParameterTable& defaults) {
    switch (action) {
    case Action::Next: table.select(nextShownEntry(table.selected, 1)); return true;
    case Action::Previous: table.select(nextShownEntry(table.selected, -1)); return true;
    case Action::StepUp: stepSelected(table, 1); return true;
    case Action::StepDown: stepSelected(table, -1); return true;
    case Action::ScaleUp: table.scaleUp(); return true;
    case Action::ScaleDown: table.scaleDown(); return true;
    case Action::Reset: restoreDefault(table, defaults); return true;
    case Action::Pause: table.setBool(PARAM_PAUSED, !table.getBool(PARAM_PAUSED)); return true;
    default: return false;
    }
}

const std::vector<std::string>& keyHints() {
    // Separate from kCharKeys, so a changed key needs its hint changed here as well.
    static const std::vector<std::string> hints = {"n/p entry", "+/- step", "* / scale", "r reset", "space pause",
                                                   "c print",   "s save",   "x reset device", "Esc quit"};
    return hints;
}

}  // namespace swell::viewer
