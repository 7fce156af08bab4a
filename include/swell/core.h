/* swell/core.h: the swell water noise as a native C library (libswell).
 *
 * A generator synthesises the same animated height field as swell.dll and
 * keeps its two textures in memory: texture 0 holds octaves 0 to 3, texture 1
 * octaves 4 to 7, each 128 x 128 16-bit texels with 8 mip levels (128 down to
 * 1). For the same initialisation arguments and the same millisecond clock
 * readings its texels are bit for bit those of swell.dll's textures; a texel t
 * is the height (t - 32768) / 16384.
 *
 * Any number of generators may live at once, each with its own animation
 * state (the plug-in keeps one for the whole module). Calls on different
 * generators may come from different threads; one generator is used by one
 * thread at a time.
 *
 * Functions that can fail return SWELL_OK or a swell_status below and leave
 * everything unchanged on failure.
 */
#ifndef SWELL_CORE_H
#define SWELL_CORE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SWELL_TEXTURE_SIDE 128
#define SWELL_TEXTURE_LEVELS 8
#define SWELL_PARAMETER_COUNT 24

typedef enum swell_status {
    SWELL_OK = 0,
    SWELL_ERROR_ARGUMENT = 1, /* a null pointer, an index, level or name out of range, a pitch too small */
    SWELL_ERROR_KIND = 2,     /* a setter or getter of the wrong kind for the entry */
    SWELL_ERROR_MEMORY = 3
} swell_status;

typedef enum swell_kind { SWELL_KIND_BOOL = 0, SWELL_KIND_FLOAT = 1, SWELL_KIND_INT = 2 } swell_kind;

typedef struct swell_generator swell_generator;

/* The library's version, "major.minor.patch". */
const char* swell_version(void);

/* A generator as the plug-in's Noiseinit(size, 0, octaves, falloff, speed,
 * multiplier) makes it, with the clock reading clock_ms (milliseconds, any
 * origin, wrapping at 2^32) as the time of its construction. The table gets the
 * four arguments and the 20 defaults. Null when memory runs out (about 560 KB). */
swell_generator* swell_create(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                              uint32_t clock_ms);

/* Frees the generator; null is ignored. */
void swell_destroy(swell_generator* generator);

/* The index of the table entry with this display name (for example
 * "Animation speed"), or -1. */
int swell_parameter_index(const char* name);
/* The display name and the kind (a swell_kind) of entry `index`; null and -1
 * for an index out of range. */
const char* swell_parameter_name(int index);
int swell_parameter_kind(int index);

/* Table entries by index (0 to SWELL_PARAMETER_COUNT - 1) or by display name.
 * The kind must match the entry's. The generator reads the new value from its
 * next update on (or query, for the strength and the scale). */
swell_status swell_set_float(swell_generator* generator, int index, float value);
swell_status swell_set_int(swell_generator* generator, int index, int32_t value);
swell_status swell_set_bool(swell_generator* generator, int index, int value);
swell_status swell_set_float_by_name(swell_generator* generator, const char* name, float value);
swell_status swell_set_int_by_name(swell_generator* generator, const char* name, int32_t value);
swell_status swell_set_bool_by_name(swell_generator* generator, const char* name, int value);
swell_status swell_get_float(const swell_generator* generator, int index, float* value);
swell_status swell_get_int(const swell_generator* generator, int index, int32_t* value);
swell_status swell_get_bool(const swell_generator* generator, int index, int* value);

/* One frame, as NoiseUpdate: advances the animation by the time since the
 * previous reading (the construction's for the first update), blends and packs
 * the octaves and fills every level of both textures. The time since the
 * previous reading is clock_ms minus that reading modulo 2^32, so a wrap of the
 * count is a step forward. A difference of 2^31 ms (24.8 days) or more means
 * the caller's clock went back: the update advances nothing (the textures
 * show the same frame again) and clock_ms becomes the reading the next
 * update is measured from. */
swell_status swell_update(swell_generator* generator, uint32_t clock_ms);

/* Copies level `level` (0 to 7, side 128 >> level) of texture `texture` (0 or
 * 1) into `texels`, row by row, `pitch` bytes from the start of one row to the
 * start of the next; the pitch must be at least 2 * side. Only the 2 * side
 * bytes of each row are written. Before the first update every texel is 32768. */
swell_status swell_read_level(const swell_generator* generator, int texture, int level, uint16_t* texels,
                              size_t pitch);

/* The height of the water at world position (x, z), as the plug-in's height
 * query gives it (the sum of the packed maps, scaled by the table's noise
 * scale and strength). 0 for a null generator. */
float swell_height_at(swell_generator* generator, float x, float z);

#ifdef __cplusplus
}
#endif

#endif
