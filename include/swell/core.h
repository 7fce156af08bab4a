/* swell/core.h: the swell water noise as a native C library (libswell).
 *
 * A generator synthesises the same animated height field as swell.dll and
 * keeps its two textures in memory: texture 0 holds octaves 0 to 3, texture 1
 * octaves 4 to 7, each 128 x 128 16-bit texels with 8 mip levels (128 down to
 * 1). For the same initialisation arguments and the same millisecond clock
 * readings its texels are bit for bit those of swell.dll's textures; a texel t
 * is the height (t - 32768) / 16384.
 *
 * Heights. For a falloff of 0 or more no octave's amplitude is negative and
 * they add up to 1, so each texture's heights lie within -1 to +1 (texels 16384
 * to 49152, give or take a unit of rounding); a negative falloff gives
 * amplitudes of both signs and a wider range.
 *
 * Time. The animation time counts base-frame steps: octave 0 passes from one
 * noise frame to the next each time it grows by 1, which at an "Animation
 * speed" of 1 is once per second. swell_update smooths the speed over about 100
 * updates, so the same seconds of clock at another frame rate lead to other
 * water; swell_seek shows the water of a given animation time, the same
 * whatever the generator did before, which is how to get water that does not
 * depend on the frame rate (replays, network peers, servers, timelines).
 *
 * Any number of generators may live at once, each with its own animation
 * state and its own random source (the plug-in keeps one animation state for
 * the whole module). Calls on different generators may come from different
 * threads; one generator is used by one thread at a time, the functions that
 * take a const generator included.
 *
 * Functions that can fail return SWELL_OK or a swell_status below and leave
 * everything unchanged on failure. Every string the library returns is a
 * constant of the library: it lives as long as the library is loaded and is
 * never freed by the caller.
 *
 * Versions: 1.1 adds swell_create_seeded, swell_seek, swell_time, swell_height,
 * swell_status_text and swell_version_number; 1.2 adds the SWELL_PARAM_ index
 * constants and swell_parameter_info; the functions of 1.0 keep their
 * behaviour and their binary interface (symbol version SWELL_1).
 */
#ifndef SWELL_CORE_H
#define SWELL_CORE_H

#include <stddef.h>
#include <stdint.h>

/* SWELL_VERSION_MAJOR, SWELL_VERSION_MINOR, SWELL_VERSION_PATCH and
 * SWELL_VERSION_STRING: the version of this header. */
#include "swell/version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A version as one number, major * 1000000 + minor * 1000 + patch
 * (1.1.0 is 1001000), so that versions compare as numbers. */
#define SWELL_VERSION_NUMBER_OF(major, minor, patch) ((major) * 1000000 + (minor) * 1000 + (patch))
#define SWELL_VERSION_NUMBER \
    SWELL_VERSION_NUMBER_OF(SWELL_VERSION_MAJOR, SWELL_VERSION_MINOR, SWELL_VERSION_PATCH)

#define SWELL_TEXTURE_SIDE 128
#define SWELL_TEXTURE_LEVELS 8
#define SWELL_PARAMETER_COUNT 24

/* The seed whose base frames are the plug-in's: swell_create(...) is
 * swell_create_seeded(..., SWELL_PLUGIN_SEED). */
#define SWELL_PLUGIN_SEED 1u

typedef enum swell_status {
    SWELL_OK = 0,
    SWELL_ERROR_ARGUMENT = 1, /* a null pointer, an index, level or name out of range, a pitch too small, a time not finite */
    SWELL_ERROR_KIND = 2,     /* a setter or getter of the wrong kind for the entry */
    SWELL_ERROR_MEMORY = 3
} swell_status;

typedef enum swell_kind {
    SWELL_KIND_NONE = -1, /* no such entry */
    SWELL_KIND_BOOL = 0,
    SWELL_KIND_FLOAT = 1,
    SWELL_KIND_INT = 2
} swell_kind;

/* The table's 24 entries by index (since 1.2). Their names, kinds and
 * defaults (the library's, with the default arguments of the examples: 8
 * octaves, falloff 0.5, speed 1, multiplier 1):
 *   0 "Noise strength" float 0.9         12 "Display rendertargets(D)" bool false
 *   1 "Noise falloff" float (falloff)    13 "Sun location vertical" float 1.09
 *   2 "Noise scale" float 0.38           14 "Sun location horizontal" float 1.38
 *   3 "Smooth heightmap" bool true       15 "Sun shininess" float 84
 *   4 "Reflection/Refraction strength"   16 "Sun strength" float 12
 *     float 0.1                          17 "water colour Red" float 0.17
 *   5 "Octaves" int (octaves)            18 "water colour Green" float 0.27
 *   6 "Mipmap LOD Bias" float 0          19 "water colour Blue" float 0.26
 *   7 "Animation speed" float (speed)    20 "Toggle displacement" bool true
 *   8 "Animation multi" float            21 "Render Duckie" bool true
 *     (multiplier)                       22 "Render Island" bool false
 *   9 "Pause animation" bool false       23 "Diffuse sky reflection" bool false
 *  10 "Render as points" bool false
 *  11 "Projector elevation" float 7
 * swell_parameter_info gives each one's range, step, unit and meaning. */
typedef enum swell_parameter {
    SWELL_PARAM_STRENGTH = 0,
    SWELL_PARAM_FALLOFF = 1,
    SWELL_PARAM_SCALE = 2,
    SWELL_PARAM_SMOOTH = 3,
    SWELL_PARAM_REFL_REFR_STRENGTH = 4,
    SWELL_PARAM_OCTAVES = 5,
    SWELL_PARAM_LOD_BIAS = 6,
    SWELL_PARAM_ANIM_SPEED = 7,
    SWELL_PARAM_ANIM_MULTI = 8,
    SWELL_PARAM_PAUSED = 9,
    SWELL_PARAM_RENDER_POINTS = 10,
    SWELL_PARAM_ELEVATION = 11,
    SWELL_PARAM_SHOW_TARGETS = 12,
    SWELL_PARAM_SUN_VERTICAL = 13,
    SWELL_PARAM_SUN_HORIZONTAL = 14,
    SWELL_PARAM_SUN_SHININESS = 15,
    SWELL_PARAM_SUN_STRENGTH = 16,
    SWELL_PARAM_WATER_RED = 17,
    SWELL_PARAM_WATER_GREEN = 18,
    SWELL_PARAM_WATER_BLUE = 19,
    SWELL_PARAM_DISPLACE = 20,
    SWELL_PARAM_RENDER_DUCK = 21,
    SWELL_PARAM_RENDER_ISLAND = 22,
    SWELL_PARAM_DIFFUSE_SKY = 23
} swell_parameter;

/* What an entry is, for a program that shows or tunes it (since 1.2). Every
 * string is a constant of the library. */
typedef struct swell_parameter_info_t {
    const char* name;    /* the display name, as swell_parameter_name */
    swell_kind kind;
    float default_value; /* the library's default: a bool's is 0 or 1; for the four entries swell_create's
                            arguments set (argument not ""), the examples' default argument */
    float minimum;       /* the range a person can see act, both ends included: what the tools and the */
    float maximum;       /* tuning page accept; the setters take any value and clamp nothing */
    float step;          /* what a key or a slider moves it by: a float's is at least a thousandth of its
                            range; 1 for integers and bools */
    const char* unit;    /* "radians from the zenith", "world units", "ratio"...; "" for a bool */
    const char* meaning; /* one line for a user */
    const char* group;   /* "noise", "animation", "material", "viewer" (the eye of the viewer and the
                            page) or "game" (the game's own switches) */
    const char* read_by; /* "the plug-in's noise", "the material", "the viewer only" or "nothing" */
    const char* argument; /* the argument of swell_create that sets it: "octaves", "falloff", "speed",
                             "multiplier", or "" */
} swell_parameter_info_t;

typedef struct swell_generator swell_generator;

/* The library's version, "major.minor.patch" (a constant string). */
const char* swell_version(void);

/* The library's version as SWELL_VERSION_NUMBER gives it: compare it with the
 * header's to find out at run time which library was loaded (since 1.1). */
uint32_t swell_version_number(void);

/* A short English text for a status, such as "invalid argument" (a constant
 * string); "unknown status" for a value that is none of swell_status (since
 * 1.1). */
const char* swell_status_text(swell_status status);

/* A generator as the plug-in's Noiseinit(size, 0, octaves, falloff, speed,
 * multiplier) makes it, with the clock reading clock_ms (milliseconds, any
 * origin, wrapping at 2^32) as the time of its construction. The table gets the
 * four arguments and the 20 defaults. `size` is the side of the plug-in's
 * vertex grid, which this library does not have: any value, 0 and negative
 * ones included, gives the same texels and heights. The base frames are the
 * plug-in's (seed SWELL_PLUGIN_SEED). Null when memory runs out (about 560 KB). */
swell_generator* swell_create(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                              uint32_t clock_ms);

/* As swell_create, with the base frames from a random source of the
 * generator's own started at `seed`: the same seed gives the same water in
 * every build and process, different seeds different water. The source (the
 * plug-in's 32-bit linear congruential generator) draws bits 16 to 30 of its
 * state, which bit 31 never reaches, so only the low 31 bits of the seed count:
 * seed and seed + 2^31 give the same water. A generator's source is read only
 * while it is created and is shared with no other generator or thread (since
 * 1.1). */
swell_generator* swell_create_seeded(int32_t size, int32_t octaves, float falloff, float speed, float multiplier,
                                     uint32_t clock_ms, uint32_t seed);

/* Frees the generator; null is ignored. */
void swell_destroy(swell_generator* generator);

/* The index of the table entry with this display name (for example
 * "Animation speed"), or -1. */
int swell_parameter_index(const char* name);
/* The display name (a constant string) and the kind of entry `index`; null
 * and SWELL_KIND_NONE (-1) for an index out of range. */
const char* swell_parameter_name(int index);
swell_kind swell_parameter_kind(int index);

/* The description of entry `index` into *info; SWELL_ERROR_ARGUMENT, leaving
 * *info unchanged, for an index out of range or a null info (since 1.2). */
swell_status swell_parameter_info(int index, swell_parameter_info_t* info);

/* Table entries by index (0 to SWELL_PARAMETER_COUNT - 1) or by display name.
 * The kind must match the entry's. The generator reads the new value from its
 * next update or seek on (or query, for the strength and the scale). */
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
 * update is measured from. The step added to the animation time is the speed
 * times the elapsed time, smoothed over about the last 100 updates (starting
 * from 0, so the water starts slowly). */
swell_status swell_update(swell_generator* generator, uint32_t clock_ms);

/* The animation time, in base-frame steps, that the textures and heights were
 * last computed from: 0 after creation, advanced by each update that is not
 * paused, set by swell_seek; NaN for a null generator (since 1.1). */
double swell_time(const swell_generator* generator);

/* Sets the animation time to `time` and fills both textures and the heights
 * for it exactly as an update reaching that time does; the smoothed speed and
 * the clock reading that the next swell_update measures from stay as they
 * were, so the next update carries on from `time`. Afterwards texels and
 * heights depend only on the creation arguments, the seed, the table and
 * `time`: octaves above the table's count that earlier updates animated
 * (after the count was lowered) count as zero here, where an update would
 * still show them. As in updates, a time of 2^52 steps or more (where a double
 * holds no fraction) is reduced modulo 256, the frame cycle, which leaves
 * octave 0 exactly as it was; swell_time then returns the reduced value.
 * SWELL_ERROR_ARGUMENT for a null generator or a time that is not finite
 * (since 1.1). */
swell_status swell_seek(swell_generator* generator, double time);

/* Copies level `level` (0 to 7, side 128 >> level) of texture `texture` (0 or
 * 1) into `texels`, row by row, `pitch` bytes from the start of one row to the
 * start of the next; the pitch must be at least 2 * side. Only the 2 * side
 * bytes of each row are written. Before the first update or seek every texel
 * is 32768. */
swell_status swell_read_level(const swell_generator* generator, int texture, int level, uint16_t* texels,
                              size_t pitch);

/* The height of the water at world position (x, z), as the plug-in's height
 * query gives it, into *height.
 * - Units: x and z are world units; one texel of texture 0 spans 1 / "Noise
 *   scale" of them (default 0.38), so the water repeats every 128 / scale world
 *   units. The height is a noise value times "Noise strength" (default 0.9),
 *   in the units the strength is given in; for a falloff of 0 or more it lies
 *   within -strength to +strength.
 * - Octaves: only complete groups of four octaves count, at most four groups:
 *   with fewer than four octaves the height is 0 while the textures still show
 *   waves, and with 6 octaves only octaves 0 to 3 are summed.
 * The query changes nothing a caller can see (since 1.1). */
swell_status swell_height(const swell_generator* generator, float x, float z, float* height);

/* The height as swell_height gives it, for 1.0 callers: 0 for a null
 * generator, which is also a valid height; prefer swell_height. */
float swell_height_at(swell_generator* generator, float x, float z);

#ifdef __cplusplus
}
#endif

#endif
