#include "viewer_entries.h"

namespace swell::viewer {

bool changesPicture(int index) {
    switch (index) {
    case PARAM_SMOOTH:
    case PARAM_REFL_REFR_STRENGTH:
    case PARAM_LOD_BIAS:
    case PARAM_RENDER_POINTS:
    case PARAM_SHOW_TARGETS:
    case PARAM_DISPLACE:
    case PARAM_RENDER_DUCK:
    case PARAM_RENDER_ISLAND:
    case PARAM_DIFFUSE_SKY: return false;
    default: return index >= 0 && index < PARAM_COUNT;
    }
}

int nextShownEntry(int from, int step) {
    int index = from;
    for (int tried = 0; tried < PARAM_COUNT; ++tried) {
        index = (index + step + PARAM_COUNT) % PARAM_COUNT;
        if (changesPicture(index)) return index;
    }
    return from;
}

void restoreDefault(ParameterTable& table, const ParameterTable& defaults) {
    const int index = table.selected;
    if (index < 0 || index >= PARAM_COUNT) return;
    table.entries[index].value = defaults.entries[index].value;
}

}  // namespace swell::viewer
