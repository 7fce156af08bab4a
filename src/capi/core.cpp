// The C functions of swell/core.h: argument checks and the parameter table;
// the generator itself is reached through core_bridge.h alone.
#include "swell/core.h"

#include <cmath>
#include <limits>

#include "capi/core_bridge.h"
#include "noise/random_source.h"
#include "params/parameter_description.h"

namespace {

// swell_create hands SWELL_PLUGIN_SEED to swell_create_seeded, so this equality is what makes the
// unseeded call start from kRandomInitialState. Changing one constant alone stops the build.
static_assert(SWELL_PLUGIN_SEED == swell::kRandomInitialState, "the header's plug-in seed is the random source's start");

using swell::ParameterKind;
using swell::ParameterTable;

// The names and kinds, which every table shares.
const ParameterTable& namesTable() {
    // Built once, on the first call; C++ makes that initialisation safe when several threads
    // arrive together. Being const afterwards, it lets the name and kind queries work without a
    // generator.
    static const ParameterTable table;
    return table;
}

// The -1 that swell_parameter_index returns for an unknown name fails here too, which is how the
// by-name functions report a bad name.
bool validIndex(int index) { return index >= 0 && index < swell::PARAM_COUNT; }

// The entry `index` of the generator's table when it has kind `kind`: a
// writable one for the setters, a read-only one for the getters.
template <typename Generator, typename Entry>
swell_status entryOf(Generator* generator, int index, ParameterKind kind, Entry** entry) {
    // Both checks come before any access: tableOf takes a reference, so null must be gone by then,
    // and entries[index] needs an index from 0 to PARAM_COUNT - 1.
    if (generator == nullptr || !validIndex(index)) return SWELL_ERROR_ARGUMENT;
    auto& table = swell::capi::tableOf(*generator);
    // The callers read or write value.f or value.i on the strength of this test. Asking for an int
    // at index 0, a float entry, returns SWELL_ERROR_KIND and leaves *entry as it was.
    if (table.entries[index].kind != kind) return SWELL_ERROR_KIND;
    *entry = &table.entries[index];
    return SWELL_OK;
}

}  // namespace

extern "C" {

// The macro is expanded when the library is compiled, so a caller built against another header
// still gets the version of the library it loaded.
const char* swell_version(void) { return SWELL_VERSION_STRING; }

// Version 1.2.0 gives 1 * 1000000 + 2 * 1000 + 0 = 1002000. The numbers order correctly as long as
// minor and patch stay below 1000.
uint32_t swell_version_number(void) { return SWELL_VERSION_NUMBER; }

const char* swell_status_text(swell_status status) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // status added without a text.
    switch (status) {
    case SWELL_OK: return "success";
    case SWELL_ERROR_ARGUMENT: return "invalid argument";
    case SWELL_ERROR_KIND: return "wrong kind of table entry";
    case SWELL_ERROR_MEMORY: return "out of memory";
    }
    // Reached for a number that is none of the enumerators, which a C caller can pass.
    return "unknown status";
}

swell_generator* swell_create(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                              uint32_t clock_ms) {
    return swell_create_seeded(size, octaves, falloff, speed, multiplier, clock_ms, SWELL_PLUGIN_SEED);
}

swell_generator* swell_create_seeded(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                                     uint32_t clock_ms, uint32_t seed) {
    // Naming the fields keeps the three neighbouring floats from being swapped unnoticed; the
    // initialisers must follow the struct's declaration order. clock_ms and seed are both
    // uint32_t, so the compiler would not catch those two exchanged.
    return swell::capi::createInstance(
        {.size = size, .octaves = octaves, .falloff = falloff, .speed = speed, .multiplier = multiplier}, clock_ms, seed);
}

// Null is passed on unchecked, so the header's promise that null is ignored rests on
// destroyInstance.
void swell_destroy(swell_generator* generator) { swell::capi::destroyInstance(generator); }

int swell_parameter_index(const char* name) {
    // A null name gives the same -1 as an unknown one, and findParameter is never called with null
    // from here.
    if (name == nullptr) return -1;
    return swell::findParameter(namesTable(), name);
}

const char* swell_parameter_name(int index) { return validIndex(index) ? namesTable().entries[index].name : nullptr; }

swell_kind swell_parameter_kind(int index) {
    // The cast carries the number over unchanged, so ParameterKind and swell_kind must number
    // bool, float and int alike; renumber both together.
    return validIndex(index) ? static_cast<swell_kind>(namesTable().entries[index].kind) : SWELL_KIND_NONE;
}

// The header's index constants are the table's.
constexpr bool same(int a, int b) { return a == b; }
// A caller's index goes straight into entries[] with no translation, so each public constant must
// equal the table's. The int parameters of same() avoid comparing two different enum types
// directly. A new entry needs its own pair here; the last pair catches a count changed on one side
// only.
static_assert(same(SWELL_PARAM_STRENGTH, swell::PARAM_STRENGTH) && same(SWELL_PARAM_FALLOFF, swell::PARAM_FALLOFF) &&
              same(SWELL_PARAM_SCALE, swell::PARAM_SCALE) && same(SWELL_PARAM_SMOOTH, swell::PARAM_SMOOTH) &&
              same(SWELL_PARAM_REFL_REFR_STRENGTH, swell::PARAM_REFL_REFR_STRENGTH) &&
              same(SWELL_PARAM_OCTAVES, swell::PARAM_OCTAVES) && same(SWELL_PARAM_LOD_BIAS, swell::PARAM_LOD_BIAS) &&
              same(SWELL_PARAM_ANIM_SPEED, swell::PARAM_ANIM_SPEED) && same(SWELL_PARAM_ANIM_MULTI, swell::PARAM_ANIM_MULTI) &&
              same(SWELL_PARAM_PAUSED, swell::PARAM_PAUSED) && same(SWELL_PARAM_RENDER_POINTS, swell::PARAM_RENDER_POINTS) &&
              same(SWELL_PARAM_ELEVATION, swell::PARAM_ELEVATION) && same(SWELL_PARAM_SHOW_TARGETS, swell::PARAM_SHOW_TARGETS) &&
              same(SWELL_PARAM_SUN_VERTICAL, swell::PARAM_SUN_VERTICAL) &&
              same(SWELL_PARAM_SUN_HORIZONTAL, swell::PARAM_SUN_HORIZONTAL) &&
              same(SWELL_PARAM_SUN_SHININESS, swell::PARAM_SUN_SHININESS) &&
              same(SWELL_PARAM_SUN_STRENGTH, swell::PARAM_SUN_STRENGTH) && same(SWELL_PARAM_WATER_RED, swell::PARAM_WATER_RED) &&
              same(SWELL_PARAM_WATER_GREEN, swell::PARAM_WATER_GREEN) && same(SWELL_PARAM_WATER_BLUE, swell::PARAM_WATER_BLUE) &&
              same(SWELL_PARAM_DISPLACE, swell::PARAM_DISPLACE) && same(SWELL_PARAM_RENDER_DUCK, swell::PARAM_RENDER_DUCK) &&
              same(SWELL_PARAM_RENDER_ISLAND, swell::PARAM_RENDER_ISLAND) &&
              same(SWELL_PARAM_DIFFUSE_SKY, swell::PARAM_DIFFUSE_SKY) && same(SWELL_PARAMETER_COUNT, swell::PARAM_COUNT));

swell_status swell_parameter_info(int index, swell_parameter_info_t* info) {
    // Tested before anything is written, so a failed call leaves *info unchanged.
    if (!validIndex(index) || info == nullptr) return SWELL_ERROR_ARGUMENT;
    // The initialiser below is positional: its values must stay in the field order of
    // swell_parameter_info_t. Several neighbours share a type, so a swap would still compile.
    const swell::EntryDescription& e = swell::describeEntry(index);
    *info = {e.name,
             static_cast<swell_kind>(e.kind),
             e.defaultValue,
             e.minimum,
             e.maximum,
             e.step,
             e.unit,
             e.meaning,
             swell::groupName(e.group),
             swell::readerName(e.reader),
             swell::argumentName(e.argument)};
    return SWELL_OK;
}

swell_status swell_set_float(swell_generator* generator, int index, float value) {
    swell::Parameter* entry = nullptr;
    const swell_status status = entryOf(generator, index, swell::KIND_FLOAT, &entry);
    // On failure entry is still null, so the status guards the dereference. The value is stored as
    // given, with no clamping.
    if (status == SWELL_OK) entry->value.f = value;
    return status;
}

swell_status swell_set_int(swell_generator* generator, int index, int32_t value) {
    swell::Parameter* entry = nullptr;
    const swell_status status = entryOf(generator, index, swell::KIND_INT, &entry);
    // Nothing is converted between kinds: "Octaves" is an int entry, so it is set here and refused
    // by swell_set_float.
    if (status == SWELL_OK) entry->value.i = value;
    return status;
}

swell_status swell_set_bool(swell_generator* generator, int index, int value) {
    swell::Parameter* entry = nullptr;
    // entryOf serves only as the check here; the write goes through the table's setBool. Any
    // nonzero value counts as true, so 2 sets the entry where Generator::set would refuse it.
    const swell_status status = entryOf(generator, index, swell::KIND_BOOL, &entry);
    // As the table's setBool: the slot's first byte.
    if (status == SWELL_OK) swell::capi::tableOf(*generator).setBool(index, value != 0);
    return status;
}

swell_status swell_set_float_by_name(swell_generator* generator, const char* name, float value) {
    // An unknown or null name becomes -1 and ends as SWELL_ERROR_ARGUMENT. The lookup runs on
    // every call; a caller that sets an entry often can keep the index.
    return swell_set_float(generator, swell_parameter_index(name), value);
}

swell_status swell_set_int_by_name(swell_generator* generator, const char* name, int32_t value) {
    return swell_set_int(generator, swell_parameter_index(name), value);
}

swell_status swell_set_bool_by_name(swell_generator* generator, const char* name, int value) {
    return swell_set_bool(generator, swell_parameter_index(name), value);
}

swell_status swell_get_float(const swell_generator* generator, int index, float* value) {
    const swell::Parameter* entry = nullptr;
    if (value == nullptr) return SWELL_ERROR_ARGUMENT;
    // The const generator makes entryOf deduce a const Entry, so a getter cannot write to the
    // table.
    const swell_status status = entryOf(generator, index, swell::KIND_FLOAT, &entry);
    // *value is written only on success; after an error the caller's variable keeps its old
    // content.
    if (status == SWELL_OK) *value = entry->value.f;
    return status;
}

swell_status swell_get_int(const swell_generator* generator, int index, int32_t* value) {
    const swell::Parameter* entry = nullptr;
    if (value == nullptr) return SWELL_ERROR_ARGUMENT;
    const swell_status status = entryOf(generator, index, swell::KIND_INT, &entry);
    if (status == SWELL_OK) *value = entry->value.i;
    return status;
}

swell_status swell_get_bool(const swell_generator* generator, int index, int* value) {
    const swell::Parameter* entry = nullptr;
    if (value == nullptr) return SWELL_ERROR_ARGUMENT;
    const swell_status status = entryOf(generator, index, swell::KIND_BOOL, &entry);
    // Read through getBool to match setBool, which writes only the slot's first byte; reading
    // value.i instead could take in the other bytes.
    if (status == SWELL_OK) *value = swell::capi::tableOf(*generator).getBool(index) ? 1 : 0;
    return status;
}

swell_status swell_update(swell_generator* generator, uint32_t clock_ms) {
    // Null is the only failure: every clock reading is accepted, including one lower than the
    // last.
    if (generator == nullptr) return SWELL_ERROR_ARGUMENT;
    swell::capi::update(*generator, clock_ms);
    return SWELL_OK;
}

double swell_time(const swell_generator* generator) {
    // 0 is a real animation time, the one after creation, so it could not mark an error. NaN is
    // unequal even to itself; test for it with isnan.
    if (generator == nullptr) return std::numeric_limits<double>::quiet_NaN();
    return swell::capi::timeOf(*generator);
}

swell_status swell_seek(swell_generator* generator, double time) {
    // NaN and both infinities are refused before the generator is touched.
    if (generator == nullptr || !std::isfinite(time)) return SWELL_ERROR_ARGUMENT;
    return swell::capi::seek(*generator, time) ? SWELL_OK : SWELL_ERROR_ARGUMENT;
}

swell_status swell_read_level(const swell_generator* generator, int texture, int level, uint16_t* texels,
                              size_t pitch) {
    if (generator == nullptr || texels == nullptr) return SWELL_ERROR_ARGUMENT;
    // texture, level and pitch are left to readLevel, whose false becomes the argument error.
    // Level 3, for example, has side 128 >> 3 = 16 and so needs a pitch of at least 32 bytes.
    return swell::capi::readLevel(*generator, texture, level, texels, pitch) ? SWELL_OK : SWELL_ERROR_ARGUMENT;
}

swell_status swell_height(const swell_generator* generator, float x, float z, float* height) {
    if (generator == nullptr || height == nullptr) return SWELL_ERROR_ARGUMENT;
    // The query only moves the generator's map cursor and settles the maps an
    // update left owed: nothing a caller sees. Every generator is made
    // non-const by swell_create, so the cast is sound.
    *height = swell::capi::heightAt(const_cast<swell_generator&>(*generator), x, z);
    return SWELL_OK;
}

float swell_height_at(swell_generator* generator, float x, float z) {
    // swell_height leaves its output alone on failure, so this 0 is what a null generator returns.
    float height = 0.0f;
    swell_height(generator, x, z, &height);
    return height;
}

}  // extern "C"
