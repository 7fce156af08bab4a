/*
 * Stores the tuning values and edits or prints whichever entry is selected. A table starts with
 * names, kinds and zeroed values; setters then fill the slots by index, while the editing calls
 * all pass through one function that switches on the selected entry's kind. Edits apply no range
 * limits. Selection is shared state: select() decides what every later edit and describe() acts
 * on.
 */
#include "params/parameter_table.h"

#include "params/parameter_description.h"

#include <cstdio>
#include <cstring>

namespace swell {
namespace {

constexpr float kFloatStep = 0.0001f;
// The two factors are not inverses: 84 scaled up is 88.2, and scaled down again 83.79. A value of
// 0 stays 0, and a negative one scaled up moves further from zero.
constexpr double kScaleUpFactor = 1.05;
constexpr double kScaleDownFactor = 0.95;
constexpr std::int32_t kIntStep = 1;
// Integers scale by adding, not multiplying, so 8 becomes 18 and even 0 can be scaled.
constexpr std::int32_t kIntScaleStep = 10;

// Two's-complement addition without signed overflow.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    // Unsigned arithmetic wraps by definition, so 2147483647 plus 1 gives -2147483648 where a
    // signed sum would be undefined behaviour.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

// The empty braces zero every value slot and the text buffer before define() runs. The defaults
// are not applied here; assignDefaults does that.
ParameterTable::ParameterTable() : entries{}, selected(0), description{} {
    for (int i = 0; i < PARAM_COUNT; ++i) define(i, describeEntry(i).name, describeEntry(i).kind);
}

void ParameterTable::define(int index, const char* name, ParameterKind kind) {
    Parameter& entry = entries[index];
    std::size_t length = std::strlen(name);
    // Leaves room for the terminator. The longest built-in name, "Reflection/Refraction strength",
    // has 30 characters and fits uncut.
    if (length > kParameterNameSize - 1) length = kParameterNameSize - 1;
    std::memcpy(entry.name, name, length);
    entry.name[length] = '\0';
    entry.kind = kind;
}

void ParameterTable::setFloat(int index, float value) { entries[index].value.f = value; }
void ParameterTable::setInt(int index, std::int32_t value) { entries[index].value.i = value; }
void ParameterTable::setBool(int index, bool value) { entries[index].value.b = value ? 1 : 0; }
float ParameterTable::getFloat(int index) const { return entries[index].value.f; }
bool ParameterTable::getBool(int index) const { return entries[index].value.b != 0; }
void ParameterTable::select(int index) { selected = index; }

namespace {

enum class Edit { StepUp, StepDown, ScaleUp, ScaleDown, Reset };

void edit(Parameter& entry, Edit how) {
    switch (entry.kind) {
    case KIND_BOOL:
        // All four step and scale edits toggle alike, and any nonzero byte counts as true and
        // becomes 0. A reset leaves the bool as it is.
        if (how != Edit::Reset) entry.value.b = entry.value.b == 0 ? 1 : 0;
        break;
    case KIND_FLOAT: {
        float& f = entry.value.f;
        switch (how) {
        // From 2048 upwards neighbouring floats lie more than twice this step apart, so the sum
        // rounds back to the old value.
        case Edit::StepUp: f = f + kFloatStep; break;
        case Edit::StepDown: f = f - kFloatStep; break;
        case Edit::ScaleUp: f = static_cast<float>(static_cast<double>(f) * kScaleUpFactor); break;
        case Edit::ScaleDown: f = static_cast<float>(static_cast<double>(f) * kScaleDownFactor); break;
        // Resets to zero, not to the entry's described default.
        case Edit::Reset: f = 0.0f; break;
        }
        break;
    }
    case KIND_INT: {
        std::int32_t& i = entry.value.i;
        switch (how) {
        case Edit::StepUp: i = wrappingAdd(i, kIntStep); break;
        case Edit::StepDown: i = wrappingAdd(i, -kIntStep); break;
        case Edit::ScaleUp: i = wrappingAdd(i, kIntScaleStep); break;
        case Edit::ScaleDown: i = wrappingAdd(i, -kIntScaleStep); break;
        // A reset does not change an integer.
        case Edit::Reset: break;
        }
        break;
    }
    }
}

}  // namespace

void ParameterTable::stepUp() { edit(entries[selected], Edit::StepUp); }
void ParameterTable::stepDown() { edit(entries[selected], Edit::StepDown); }
void ParameterTable::scaleUp() { edit(entries[selected], Edit::ScaleUp); }
void ParameterTable::scaleDown() { edit(entries[selected], Edit::ScaleDown); }
void ParameterTable::resetSelected() { edit(entries[selected], Edit::Reset); }

// The returned text lives in the table itself, so the next call overwrites it and it must not
// outlive the table.
const char* ParameterTable::describe() {
    const Parameter& entry = entries[selected];
    // snprintf never writes past the buffer and always terminates it, so an
    // over-long float text is cut at the buffer's end.
    switch (entry.kind) {
    case KIND_BOOL:
        std::snprintf(description, sizeof description, "%s = %s", entry.name, entry.value.b ? "true" : "false");
        break;
    case KIND_FLOAT:
        // %f prints six decimals, as in "Noise strength = 0.900000".
        std::snprintf(description, sizeof description, "%s = %f", entry.name, static_cast<double>(entry.value.f));
        break;
    case KIND_INT:
        std::snprintf(description, sizeof description, "%s = %i", entry.name, static_cast<int>(entry.value.i));
        break;
    default:
        // Only reachable through a stray write to `kind`: keep the text defined.
        std::snprintf(description, sizeof description, "%s", entry.name);
        break;
    }
    return description;
}

// The match is exact and case-sensitive: "Octaves" gives 5, "octaves" gives -1. If two entries
// share a name, the lower index wins.
int findParameter(const ParameterTable& table, const char* name) {
    for (int i = 0; i < PARAM_COUNT; ++i)
        if (std::strcmp(table.entries[i].name, name) == 0) return i;
    return -1;
}

}  // namespace swell
