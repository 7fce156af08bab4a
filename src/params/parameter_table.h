// The table of 24 named, typed tuning values.
//
// Each entry has a display name, a kind and one 32-bit value slot. Setters and
// getters read and write the slot as the type in their name, whatever the
// entry's kind; the editing operations and describe() follow the kind.
// Indices are the caller's responsibility: 0 to PARAM_COUNT - 1.
#pragma once

#include <cstdint>

namespace swell {

enum ParameterKind : std::int32_t {
    KIND_BOOL = 0,
    KIND_FLOAT = 1,
    KIND_INT = 2,
};

enum : std::int32_t {
    PARAM_STRENGTH = 0,
    PARAM_FALLOFF = 1,
    PARAM_SCALE = 2,
    PARAM_SMOOTH = 3,
    PARAM_REFL_REFR_STRENGTH = 4,
    PARAM_OCTAVES = 5,
    PARAM_LOD_BIAS = 6,
    PARAM_ANIM_SPEED = 7,
    PARAM_ANIM_MULTI = 8,
    PARAM_PAUSED = 9,
    PARAM_RENDER_POINTS = 10,
    PARAM_ELEVATION = 11,
    PARAM_SHOW_TARGETS = 12,
    PARAM_SUN_VERTICAL = 13,
    PARAM_SUN_HORIZONTAL = 14,
    PARAM_SUN_SHININESS = 15,
    PARAM_SUN_STRENGTH = 16,
    PARAM_WATER_RED = 17,
    PARAM_WATER_GREEN = 18,
    PARAM_WATER_BLUE = 19,
    PARAM_DISPLACE = 20,
    PARAM_RENDER_DUCK = 21,
    PARAM_RENDER_ISLAND = 22,
    PARAM_DIFFUSE_SKY = 23,
    PARAM_COUNT = 24,
};

constexpr int kParameterNameSize = 32;
constexpr int kDescriptionSize = 52;

struct Parameter {
    char name[kParameterNameSize];
    ParameterKind kind;
    // One slot for every kind; a bool is the slot's first byte alone.
    union {
        float f;
        std::int32_t i;
        std::uint8_t b;
    } value;
};

struct ParameterTable {
    Parameter entries[PARAM_COUNT];
    std::int32_t selected;
    char description[kDescriptionSize];

    // Names and kinds of all 24 entries, entry 0 selected, values zero.
    ParameterTable();

    // Names longer than 31 characters are cut at 31.
    void define(int index, const char* name, ParameterKind kind);

    void setFloat(int index, float value);
    void setInt(int index, std::int32_t value);
    void setBool(int index, bool value);  // writes the slot's first byte only
    float getFloat(int index) const;
    bool getBool(int index) const;

    void select(int index);

    // Edit the selected entry by its kind (bools toggle; see the README's table).
    void stepUp();
    void stepDown();
    void scaleUp();
    void scaleDown();
    void resetSelected();

    // "name = value" of the selected entry in `description`, cut to fit its 52
    // characters; returns `description`.
    const char* describe();
};

// The entry whose display name is `name`, or -1.
int findParameter(const ParameterTable& table, const char* name);

}  // namespace swell
