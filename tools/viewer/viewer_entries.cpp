/*
 * Backs the viewer's editing keys. changesPicture judges an entry by its description, and
 * nextShownEntry uses it to skip entries without effect. The other functions act on table.selected
 * and do nothing, or return an empty string, when that index lies outside the table.
 */
#include "viewer_entries.h"

#include <cstdint>
#include <cstdio>

#include "params/parameter_description.h"

namespace swell::viewer {

bool changesPicture(int index) {
    return index >= 0 && index < PARAM_COUNT && describeEntry(index).reader != EntryReader::nothing;
}

int nextShownEntry(int from, int step) {
    int index = from;
    for (int tried = 0; tried < PARAM_COUNT; ++tried) {
        // Adding PARAM_COUNT keeps the remainder from going negative: from 0, a step of -1 lands
        // on PARAM_COUNT - 1. The last try comes back to the starting entry.
        index = (index + step + PARAM_COUNT) % PARAM_COUNT;
        if (changesPicture(index)) return index;
    }
    return from;
}

void stepSelected(ParameterTable& table, int direction) {
    const int index = table.selected;
    if (index < 0 || index >= PARAM_COUNT) return;
    const EntryDescription& e = describeEntry(index);
    switch (table.entries[index].kind) {
    case KIND_BOOL: table.stepUp(); break;  // toggles
    case KIND_FLOAT: table.setFloat(index, table.getFloat(index) + static_cast<float>(direction) * e.step); break;
    case KIND_INT: {
        // Two's-complement steps, as the table's own integer editing.
        const auto step = static_cast<std::uint32_t>(static_cast<std::int32_t>(e.step) * direction);
        table.setInt(index, static_cast<std::int32_t>(static_cast<std::uint32_t>(table.entries[index].value.i) + step));
        break;
    }
    }
}

std::string stepText(const ParameterTable& table) {
    const int index = table.selected;
    if (index < 0 || index >= PARAM_COUNT) return {};
    const EntryDescription& e = describeEntry(index);
    if (e.kind == KIND_BOOL) return "toggles";
    char text[96];
    std::snprintf(text, sizeof text, "step %g %s", static_cast<double>(e.step), e.unit);
    return text;
}

void restoreDefault(ParameterTable& table, const ParameterTable& defaults) {
    const int index = table.selected;
    if (index < 0 || index >= PARAM_COUNT) return;
    table.entries[index].value = defaults.entries[index].value;
}

}  // namespace swell::viewer
