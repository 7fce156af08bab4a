// The C functions of swell/core.h: argument checks and the parameter table;
// the generator itself is reached through core_bridge.h alone.
#include "swell/core.h"

#include "capi/core_bridge.h"
#include "swell/version.h"

namespace {

using swell::ParameterKind;
using swell::ParameterTable;

// The names and kinds, which every table shares.
const ParameterTable& namesTable() {
    static const ParameterTable table;
    return table;
}

bool validIndex(int index) { return index >= 0 && index < swell::PARAM_COUNT; }

// The entry `index` of the generator's table when it has kind `kind`: a
// writable one for the setters, a read-only one for the getters.
template <typename Generator, typename Entry>
swell_status entryOf(Generator* generator, int index, ParameterKind kind, Entry** entry) {
    if (generator == nullptr || !validIndex(index)) return SWELL_ERROR_ARGUMENT;
    auto& table = swell::capi::tableOf(*generator);
    if (table.entries[index].kind != kind) return SWELL_ERROR_KIND;
    *entry = &table.entries[index];
    return SWELL_OK;
}

}  // namespace

extern "C" {

const char* swell_version(void) { return SWELL_VERSION_STRING; }

swell_generator* swell_create(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                              uint32_t clock_ms) {
    return swell::capi::createInstance(size, octaves, falloff, speed, multiplier, clock_ms);
}

void swell_destroy(swell_generator* generator) { swell::capi::destroyInstance(generator); }

int swell_parameter_index(const char* name) {
    if (name == nullptr) return -1;
    return swell::findParameter(namesTable(), name);
}

const char* swell_parameter_name(int index) { return validIndex(index) ? namesTable().entries[index].name : nullptr; }

int swell_parameter_kind(int index) { return validIndex(index) ? namesTable().entries[index].kind : -1; }

swell_status swell_set_float(swell_generator* generator, int index, float value) {
    swell::Parameter* entry = nullptr;
    const swell_status status = entryOf(generator, index, swell::KIND_FLOAT, &entry);
    if (status == SWELL_OK) entry->value.f = value;
    return status;
}

swell_status swell_set_int(swell_generator* generator, int index, int32_t value) {
    swell::Parameter* entry = nullptr;
    const swell_status status = entryOf(generator, index, swell::KIND_INT, &entry);
    if (status == SWELL_OK) entry->value.i = value;
    return status;
}

swell_status swell_set_bool(swell_generator* generator, int index, int value) {
    swell::Parameter* entry = nullptr;
    const swell_status status = entryOf(generator, index, swell::KIND_BOOL, &entry);
    // As the table's setBool: the slot's first byte.
    if (status == SWELL_OK) swell::capi::tableOf(*generator).setBool(index, value != 0);
    return status;
}

swell_status swell_set_float_by_name(swell_generator* generator, const char* name, float value) {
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
    const swell_status status = entryOf(generator, index, swell::KIND_FLOAT, &entry);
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
    if (status == SWELL_OK) *value = swell::capi::tableOf(*generator).getBool(index) ? 1 : 0;
    return status;
}

swell_status swell_update(swell_generator* generator, uint32_t clock_ms) {
    if (generator == nullptr) return SWELL_ERROR_ARGUMENT;
    swell::capi::update(*generator, clock_ms);
    return SWELL_OK;
}

swell_status swell_read_level(const swell_generator* generator, int texture, int level, uint16_t* texels,
                              size_t pitch) {
    if (generator == nullptr || texels == nullptr) return SWELL_ERROR_ARGUMENT;
    return swell::capi::readLevel(*generator, texture, level, texels, pitch) ? SWELL_OK : SWELL_ERROR_ARGUMENT;
}

float swell_height_at(swell_generator* generator, float x, float z) {
    if (generator == nullptr) return 0.0f;
    return swell::capi::heightAt(*generator, x, z);
}

}  // extern "C"
